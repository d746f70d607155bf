// The five manual runs: their ends, what a step back erases and repaints, B's waiting phase
// and the indicators while a run waits.
#include "support/recording_window.h"
#include "support/run_facts.h"

#include "core/motion/indicators.h"
#include "core/motion/travellers.h"

#include <QLine>
#include <QTest>

#include <algorithm>
#include <vector>

using namespace lesson;
using namespace lesson::testing;

namespace {

// Sets the window's checked flags directly, before the run button is clicked, so the position
// lines, time line and value boxes follow the run from minute 0.
void checkAllBoxes(RecordedLesson& l) { std::fill(std::begin(l.window.checked), std::end(l.window.checked), true); }

// Only a dot around `centre` differs from the empty graph.
bool onlyADotAt(const GamenImage& image, const GamenImage& emptyGraph, QPoint centre) {
    const QList<QPoint> changed = changedPixels(emptyGraph, image);
    const QList<QPoint> dot = positionsNear(centre, centre, 3);
    // The isEmpty test is needed because all_of is true for an empty list: without it, a picture
    // equal to the empty graph would count as a dot. The centre must itself be in the foreground
    // colour, so changed pixels that merely lie near it are not enough.
    return !changed.isEmpty() && image.at(centre) == foreground &&
           std::all_of(changed.begin(), changed.end(), [&](QPoint p) { return dot.contains(p); });
}

// The ends are compared in order, so a line running the other way does not match. The expected
// values are therefore written as (x1, y1, x2, y2), just as the run stores them.
bool lineAt(const LinePlace& line, QLine expected) { return line.line() == QLineF(expected); }

// Where a value box is, as (left, top).
QPoint placeOf(const RecordingWindow& window, TextBox box) {
    // The enumerator's value serves as index, so the order of TextBox must stay that of the left
    // and top arrays.
    const int i = static_cast<int>(box);
    return {window.left[i], window.top[i]};
}

}  // namespace

// Each test first queues the user's steps and then clicks a run button. The click returns only
// when the run is over or the script is done, so what comes after it sees the final state, while
// checks inside then() see the state during a wait. A QCOMPARE or QVERIFY that fails in such a
// lambda leaves just the lambda: the run goes on, and the test is still marked as failed.
class ManualRunsTest : public QObject {
    Q_OBJECT
private slots:
    void forwardToTheEnd_data() {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QStringList>("travellers");
        QTest::addColumn<int>("lastMinute");
        QTest::addColumn<int>("timeLineBottom");
        QTest::newRow("a2") << "a2" << QStringList{"A"} << 80 << 420;
        // B starts at minute 10 at y 100 and goes down 6 pixels a minute: at 63 it is at 100 + 6 *
        // 53 = 418, and another step would pass 420, the y of position 0. So b2 ends after 63, and
        // not after 80 as the others do.
        QTest::newRow("b2") << "b2" << QStringList{"B"} << 63 << 420;
        QTest::newRow("bus2") << "bus2" << QStringList{"bus"} << 80 << 440;
        QTest::newRow("ab2") << "ab2" << QStringList{"A", "B"} << 80 << 420;
        QTest::newRow("abus2") << "abus2" << QStringList{"A", "bus"} << 80 << 420;
    }
    void forwardToTheEnd() {
        QFETCH(QString, button);
        QFETCH(QStringList, travellers);
        QFETCH(int, lastMinute);
        QFETCH(int, timeLineBottom);
        RecordedLesson l;
        checkAllBoxes(l);
        RecordedUser user(l);
        // The run begins by waiting at minute 0, so lastMinute steps reach the last minute and one
        // more leaves the range and ends the run: 81 steps for a2, 64 for b2.
        user.forward(lastMinute + 1);

        l.click(button.toStdString());

        QVERIFY(user.endedByTheRuns());
        // minute has already moved one past the range, while Text1 below still shows the last
        // minute that was displayed: 81 against 80 for a2.
        QCOMPARE(l.lesson.minute, lastMinute + 1);
        QCOMPARE(l.lesson.step, 1);
        QCOMPARE(l.window.textOf(TextBox::Text1), shown(lastMinute));
        QVERIFY(!l.window.isEnabled(StepButton::tugihe));
        QVERIFY(!l.window.isEnabled(StepButton::modoru));
        // One wait a minute, each blocking until an event; the clock is never read.
        QCOMPARE(l.platform.pumps, std::vector<int>(lastMinute + 1, -1));
        QCOMPARE(l.platform.tickReadings, 0);
        for (const QString& name : travellers) {
            const Traveller who = travellerNamed(name);
            const QList<QPoint> line = wholeLineOf(who);
            for (qsizetype i = 1; i < line.size(); ++i)
                QVERIFY2(l.window.surface.segmentIs(line[i - 1], line[i], foreground), qPrintable(name));
            QCOMPARE(l.window.line(positionLineOf(who)).x1, 0.0f);
        }
        // A minute is 8 pixels wide from x 70: 70 + 8 * 80 = 710, and 70 + 8 * 63 = 574 for b2. In
        // ab2 the time line goes on to 710 although B's own line stops at 574.
        QCOMPARE(l.window.line(LineName::Line6).x1, 70.0f + 8 * lastMinute);
        QCOMPARE(l.window.line(LineName::Line6).y2, float(timeLineBottom));
    }

    // Left at minute 0 takes minute to -1, below the range, so the run ends without erasing: the
    // starting dot, Text1 and the position line stay as minute 0 left them.
    void stepBackAtMinuteZeroEndsTheRun() {
        RecordedLesson l;
        checkAllBoxes(l);
        const GamenImage emptyGraph = l.window.surface.image();
        GamenImage atMinute0;
        RecordedUser user(l);
        user.then([&] { atMinute0 = l.window.surface.image(); }).back();

        l.click("a2");

        QVERIFY(user.endedByTheRuns());
        QCOMPARE(l.lesson.minute, -1);
        QCOMPARE(l.lesson.step, -1);
        QVERIFY(!l.window.isEnabled(StepButton::tugihe));
        QVERIFY(!l.window.isEnabled(StepButton::modoru));
        QVERIFY(onlyADotAt(atMinute0, emptyGraph, {70, 100}));
        QVERIFY(l.window.surface.image() == atMinute0);
        QCOMPARE(l.window.textOf(TextBox::Text1), QString(" 0"));
        QVERIFY(lineAt(l.window.line(LineName::Line4), {0, 100, 70, 100}));
    }

    // A step back from minute `from` erases what the step forward to it drew, within the pen
    // width, and repaints the grid over the lines that stay.
    void stepBackErases_data() {
        QTest::addColumn<QString>("button");
        QTest::addColumn<int>("from");
        QTest::addColumn<QList<QLine>>("erased");
        QTest::addColumn<QList<QPoint>>("kept");
        QTest::addColumn<QList<QPoint>>("regridded");
        // A is at (70 + 8t, 100 + 4t), so the step to minute 2 drew (78, 104) to (86, 108). The
        // kept point (74, 102) is the middle of the segment before. It lies clear of the joint at
        // (78, 104), around which the picture must be empty again.
        QTest::newRow("a2 from 2") << "a2" << 2 << QList<QLine>{{78, 104, 86, 108}} << QList<QPoint>{{74, 102}}
                                   << QList<QPoint>{{70, 100}};
        QTest::newRow("abus2 from 5, both travellers")
            << "abus2" << 5 << QList<QLine>{{102, 116, 110, 120}, {102, 356, 110, 340}}
            << QList<QPoint>{{98, 114}, {98, 364}} << QList<QPoint>{{70, 100}, {70, 420}};
        QTest::newRow("ab2 from 20, both travellers")
            << "ab2" << 20 << QList<QLine>{{222, 176, 230, 180}, {222, 154, 230, 160}}
            << QList<QPoint>{{214, 172}, {214, 148}} << QList<QPoint>{{70, 100}, {150, 100}};
        // B is not plotted at 64: its previous point is its own end, and the erase is a dot.
        QTest::newRow("ab2 from 64, B's end")
            << "ab2" << 64 << QList<QLine>{{574, 352, 582, 356}, {574, 418, 574, 418}}
            << QList<QPoint>{{566, 348}, {566, 412}} << QList<QPoint>{{70, 100}, {150, 100}};
    }
    // Checks the erasing in two ways: against the pixels that the last step forward really
    // changed, found from the pictures before and after it, and against the segments given in the
    // table. The second also fails if the step drew or erased in the wrong place.
    void stepBackErases() {
        QFETCH(QString, button);
        QFETCH(int, from);
        QFETCH(QList<QLine>, erased);
        QFETCH(QList<QPoint>, kept);
        QFETCH(QList<QPoint>, regridded);
        RecordedLesson l;
        const GamenImage emptyGraph = l.window.surface.image();
        GamenImage before, after;
        RecordedUser user(l);
        user.forward(from - 1)
            .then([&] { before = l.window.surface.image(); })
            .forward()
            .then([&] { after = l.window.surface.image(); })
            .back();

        l.click(button.toStdString());

        const GamenImage now = l.window.surface.image();
        QCOMPARE(l.lesson.minute, from - 1);
        QCOMPARE(l.window.textOf(TextBox::Text1), shown(from - 1));
        const QList<QPoint> drawnByTheStep = changedPixels(before, after);
        // Without this, a step that drew nothing would pass the next check with an empty list.
        QVERIFY(!drawnByTheStep.isEmpty());
        QCOMPARE(notErased(now, emptyGraph, drawnByTheStep), QList<QPoint>{});
        for (const QLine& segment : erased)
            QCOMPARE(notErased(now, emptyGraph, positionsNear(segment.p1(), segment.p2(), 2)), QList<QPoint>{});
        for (QPoint p : kept) QCOMPARE(now.at(p), foreground);
        for (QPoint p : regridded) {
            // The point has to be in the line's colour before the step back; otherwise finding it
            // green afterwards would not show that the grid was repainted over the line.
            QCOMPARE(after.at(p), foreground);
            QCOMPARE(now.at(p), gridGreen);
        }
    }

    // Two steps forward and one back leave A at minute 1, at (78, 104) and 4000 - 50 = 3950 m. The
    // position label's top is 15 pixels above the point, 104 - 15 = 89.
    void stepBackMovesTheIndicatorsBack() {
        RecordedLesson l;
        checkAllBoxes(l);
        RecordedUser user(l);
        user.forward(2).back();

        l.click("a2");

        QCOMPARE(l.window.textOf(TextBox::Text1), QString(" 1"));
        QVERIFY(lineAt(l.window.line(LineName::Line4), {0, 104, 78, 104}));
        QVERIFY(lineAt(l.window.line(LineName::Line6), {78, 104, 78, 420}));
        QCOMPARE(l.window.textOf(TextBox::Text2), QString(" 1"));
        QCOMPARE(placeOf(l.window, TextBox::Text2), QPoint(53, 424));
        QCOMPARE(l.window.textOf(TextBox::Text3), QString(" 3950"));
        QCOMPARE(placeOf(l.window, TextBox::Text3), QPoint(0, 89));
    }

    // During minutes 0 to 9 the minute boxes count on, but the graph stays empty, the label stays
    // at B's starting 4000 m and both lines stay parked at y 520, below the graph.
    void waitingPhaseOfB() {
        RecordedLesson l;
        checkAllBoxes(l);
        const GamenImage emptyGraph = l.window.surface.image();
        GamenImage atMinute10;
        RecordedUser user(l);
        for (int t = 0; t <= 9; ++t) {
            // t is captured by value because the lambda runs during the click, long after the loop
            // has ended. The tenth forward leads into minute 10.
            user.then([&l, &emptyGraph, t] {
                QVERIFY(l.window.surface.image() == emptyGraph);
                QCOMPARE(l.window.textOf(TextBox::Text1), shown(t));
                QCOMPARE(l.window.textOf(TextBox::Text2), shown(t));
                QCOMPARE(l.window.textOf(TextBox::Text3), QString(" 4000"));
                QCOMPARE(placeOf(l.window, TextBox::Text3), QPoint(0, 85));
                QCOMPARE(l.window.line(LineName::Line3).y1, 520.0f);
                QCOMPARE(l.window.line(LineName::Line6).y1, 520.0f);
            });
            user.forward();
        }
        user.then([&] {
                QVERIFY(onlyADotAt(l.window.surface.image(), emptyGraph, {150, 100}));
                QVERIFY(lineAt(l.window.line(LineName::Line3), {0, 100, 150, 100}));
                QVERIFY(lineAt(l.window.line(LineName::Line6), {150, 100, 150, 420}));
                atMinute10 = l.window.surface.image();
            })
            .back();

        l.click("b2");

        // Back in the waiting phase: nothing erased, the lines left where minute 10 put them.
        QCOMPARE(l.lesson.minute, 9);
        QCOMPARE(l.window.textOf(TextBox::Text1), QString(" 9"));
        QVERIFY(l.window.surface.image() == atMinute10);
        QVERIFY(lineAt(l.window.line(LineName::Line3), {0, 100, 150, 100}));
        QVERIFY(lineAt(l.window.line(LineName::Line6), {150, 100, 150, 420}));
    }

    // At minute 9 only A has a point, (70 + 72, 100 + 36) = (142, 136), and the time line starts
    // there. In this run A's position is in Text3 and B's in Text4, whereas b2 alone uses Text3
    // for B.
    void aAndBAroundMinute10() {
        RecordedLesson l;
        checkAllBoxes(l);
        RecordedUser user(l);
        user.forward(9)
            .then([&] {
                QCOMPARE(l.window.textOf(TextBox::Text4), QString(" 4000"));
                QCOMPARE(placeOf(l.window, TextBox::Text4), QPoint(0, 85));
                QCOMPARE(l.window.line(LineName::Line3).y1, 520.0f);
                QVERIFY(lineAt(l.window.line(LineName::Line6), {142, 136, 142, 420}));  // from A's point
            })
            .forward();

        l.click("ab2");

        QCOMPARE(l.window.surface.pixel(150, 140), foreground);
        QCOMPARE(l.window.surface.pixel(150, 100), foreground);
        QVERIFY(lineAt(l.window.line(LineName::Line4), {0, 140, 150, 140}));
        QVERIFY(lineAt(l.window.line(LineName::Line3), {0, 100, 150, 100}));
        QVERIFY(lineAt(l.window.line(LineName::Line6), {150, 100, 150, 420}));  // from B's point, the higher
        QCOMPARE(l.window.textOf(TextBox::Text3), QString(" 3500"));
        QCOMPARE(l.window.textOf(TextBox::Text4), QString(" 4000"));
    }

    // A thousand steps back and forth keep the list of drawing operations as it was after
    // the first pass: what a step back cancels is not kept.
    void keptDrawingStaysBounded() {
        RecordedLesson l;
        std::size_t afterFirstPass = 0;
        RecordedUser user(l);
        user.forward(40).back(20).forward(20).then([&] { afterFirstPass = l.window.surface.pixels.keptOperations(); });
        // 25 rounds of 20 steps back and 20 forward make the thousand steps, each round ending at
        // minute 40 again, where the first count was taken.
        for (int i = 0; i < 25; ++i) user.back(20).forward(20);
        user.then([&] { QCOMPARE(l.window.surface.pixels.keptOperations(), afterFirstPass); });
        l.click("ab2");
        // afterFirstPass stays 0 if the script never got as far as counting, so the lower bound
        // also proves that the count was made.
        QVERIFY(afterFirstPass > 0 && afterFirstPass < 200);
    }

    // A box switched on while the run waits shows its indicator from the next minute on.
    void checkBoxSwitchedOnDuringAWait_data() {
        QTest::addColumn<int>("box");
        QTest::addColumn<int>("parked");
        QTest::addColumn<int>("atMinute4");
        // At minute 4, A is at y 100 + 4 * 4 = 116, where both lines begin; the position label is
        // 15 higher, at 101. The time label sits at 424 whatever the minute.
        QTest::newRow("iti: position line") << int(CheckBox::iti) << 520 << 116;
        QTest::newRow("jikan: time line") << int(CheckBox::jikan) << 520 << 116;
        QTest::newRow("atai: time label") << int(CheckBox::atai) << 512 << 424;
        QTest::newRow("atai2: position label") << int(CheckBox::atai2) << 512 << 101;
    }
    void checkBoxSwitchedOnDuringAWait() {
        QFETCH(int, box);
        QFETCH(int, parked);
        QFETCH(int, atMinute4);
        RecordedLesson l;
        const auto placeOfIndicator = [&]() -> int {
            switch (static_cast<CheckBox>(box)) {
            case CheckBox::iti: return static_cast<int>(l.window.line(LineName::Line4).y1);
            case CheckBox::jikan: return static_cast<int>(l.window.line(LineName::Line6).y1);
            case CheckBox::atai: return placeOf(l.window, TextBox::Text2).y();
            // Shares the return after the switch, so that the function returns a value on every
            // path.
            case CheckBox::atai2: break;
            }
            return placeOf(l.window, TextBox::Text3).y();
        };
        int placeInTheWait = 0;
        RecordedUser user(l);
        // The box is ticked in one queued step and the indicator's place read in the next, before
        // the step forward: the reading shows that ticking alone moves nothing.
        user.forward(3)
            .then([&] { l.window.checked[box] = true; })
            .then([&] { placeInTheWait = placeOfIndicator(); })
            .forward();

        l.click("a2");

        QCOMPARE(placeInTheWait, parked);
        QCOMPARE(l.lesson.minute, 4);
        QCOMPARE(placeOfIndicator(), atMinute4);
    }
};

// Starts the tests without creating an application object. The moc file has to be included after
// it because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_APPLESS_MAIN(ManualRunsTest)
#include "test_manual_runs.moc"
