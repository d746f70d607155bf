// A manual run on the window: one row each that the run's drawing, its erasing and its
// indicators reach the Qt widgets and gamen's pixels, stepped by keys and clicks through Qt.
// The runs' behaviour is the core's (tests/core/test_manual_runs.cpp).
#include "support/lesson_fixture.h"
#include "support/run_facts.h"
#include "support/test_main.h"
#include "support/scripted_user.h"

#include "core/motion/indicators.h"
#include "core/motion/travellers.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>

using namespace lesson::testing;
using lesson::Traveller;

namespace {

// Has to be called before the run is started if the indicators are to show from its first minute,
// since a box switched on during a wait takes effect only with the next minute.
void checkAllBoxes(LessonFixture& f) {
    for (QCheckBox* box : {f.form.ui().iti, f.form.ui().atai2, f.form.ui().jikan, f.form.ui().atai}) box->setChecked(true);
}

}  // namespace

// The click on a run's button does not return while the run is being stepped, so each test queues
// the user's steps in a ScriptedUser first and clicks last. The checks after the click see what
// the script left behind; what has to be seen in between is captured by then() steps.
class ManualRunsTest : public QObject {
    Q_OBJECT
private slots:
    void forwardToTheEnd_data() {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QStringList>("travellers");
        QTest::addColumn<int>("lastMinute");
        QTest::addColumn<int>("timeLineBottom");
        QTest::newRow("a2") << "a2" << QStringList{"A"} << 80 << 420;
    }
    void forwardToTheEnd() {
        QFETCH(QString, button);
        QFETCH(QStringList, travellers);
        QFETCH(int, lastMinute);
        QFETCH(int, timeLineBottom);
        LessonFixture f;
        checkAllBoxes(f);
        ScriptedUser user(f);
        // The run waits once at each minute from 0 to 80, so it takes 81 steps forward: 80 to
        // reach the last minute and one more to leave it.
        user.forward(lastMinute + 1);

        LessonFixture::click(buttonNamed(f.form, button));

        QVERIFY(user.endedByTheRuns());
        // The minute ends one past the last one, at 81, while Text1 still shows 80.
        QCOMPARE(f.form.lesson().minute, lastMinute + 1);
        QCOMPARE(f.form.lesson().step, 1);
        QCOMPARE(f.form.ui().Text1->text(), shown(lastMinute));
        QVERIFY(!f.form.ui().tugihe->isEnabled());
        QVERIFY(!f.form.ui().modoru->isEnabled());
        // One wait a minute, each blocking until an event; the clock is never read.
        QCOMPARE(f.platform.pumps, std::vector<int>(lastMinute + 1, -1));
        QCOMPARE(f.platform.tickReadings, 0);
        for (const QString& name : travellers) {
            const Traveller who = travellerNamed(name);
            const QList<QPoint> line = wholeLineOf(who);
            // Starts at 1 because each segment joins a point to the one before it.
            for (int i = 1; i < line.size(); ++i)
                QVERIFY2(f.segmentIs(line[i - 1], line[i], foreground), qPrintable(name));
            QCOMPARE(f.line(lesson::positionLineOf(who)).x1(), 0.0f);
        }
        // The time line moves 8 pixels a minute from x = 70, so at minute 80 it stands at 70 + 640
        // = 710.
        QCOMPARE(f.form.ui().Line6->x1(), 70.0f + 8 * lastMinute);
        QCOMPARE(f.form.ui().Line6->y2(), float(timeLineBottom));
    }

    // A step back from minute `from` erases what the step forward to it drew, within the pen
    // width, and repaints the grid over the lines that stay.
    void stepBackErases_data() {
        QTest::addColumn<QString>("button");
        QTest::addColumn<int>("from");
        QTest::addColumn<QList<QLine>>("erased");
        QTest::addColumn<QList<QPoint>>("kept");
        QTest::addColumn<QList<QPoint>>("regridded");
        // By the same scale the step from minute 1 to 2 runs from x = 78 to 86. The kept point
        // (74, 102) is the middle of the segment before it, and (70, 100) is where the line
        // starts.
        QTest::newRow("a2 from 2") << "a2" << 2 << QList<QLine>{{78, 104, 86, 108}} << QList<QPoint>{{74, 102}}
                                   << QList<QPoint>{{70, 100}};
    }
    void stepBackErases() {
        QFETCH(QString, button);
        QFETCH(int, from);
        QFETCH(QList<QLine>, erased);
        QFETCH(QList<QPoint>, kept);
        QFETCH(QList<QPoint>, regridded);
        LessonFixture f;
        const QImage emptyGraph = f.form.ui().gamen->image();
        QImage before, after;
        ScriptedUser user(f);
        // For from = 2 the script goes to minute 1, takes the first image, steps to minute 2,
        // takes the second and steps back to minute 1.
        user.forward(from - 1)
            .then([&] { before = f.form.ui().gamen->image(); })
            .forward()
            .then([&] { after = f.form.ui().gamen->image(); })
            .back();

        LessonFixture::click(buttonNamed(f.form, button));

        const QImage now = f.form.ui().gamen->image();
        QCOMPARE(f.form.lesson().minute, from - 1);
        QCOMPARE(f.form.ui().Text1->text(), shown(from - 1));
        const QList<QPoint> drawnByTheStep = changedPixels(before, after);
        // Without this check a step that drew nothing would pass the next comparison with an empty
        // list.
        QVERIFY(!drawnByTheStep.isEmpty());
        QCOMPARE(notErased(now, emptyGraph, drawnByTheStep), QList<QPoint>{});
        for (const QLine& segment : erased)
            QCOMPARE(notErased(now, emptyGraph, positionsNear(segment.p1(), segment.p2(), 2)), QList<QPoint>{});
        for (QPoint p : kept) QCOMPARE(pixelAt(now, p), foreground);
        for (QPoint p : regridded) {
            // The point must have been covered by the line before the step back; otherwise finding
            // the grid's colour there afterwards would prove nothing.
            QCOMPARE(pixelAt(after, p), foreground);
            QCOMPARE(pixelAt(now, p), gridGreen);
        }
    }

    // A box switched on while the run waits shows its indicator from the next minute on.
    void checkBoxSwitchedOnDuringAWait_data() {
        QTest::addColumn<QString>("box");
        QTest::addColumn<int>("parked");
        QTest::addColumn<int>("atMinute4");
        // The parked 512 is the top that Text3 has in gamen before a run; at minute 4 the label
        // has moved up to 101, within the visible area.
        QTest::newRow("atai2: position label") << "atai2" << 512 << 101;
    }
    void checkBoxSwitchedOnDuringAWait() {
        QFETCH(QString, box);
        QFETCH(int, parked);
        QFETCH(int, atMinute4);
        LessonFixture f;
        // Each box moves a different indicator, so its place is read from a different control;
        // atai2 is the case left over for the last line. The lambda reads the control anew at each
        // call, so it serves both during the wait and after the run.
        const auto placeOfIndicator = [&]() -> int {
            if (box == "iti") return static_cast<int>(f.form.ui().Line4->y1());
            if (box == "jikan") return static_cast<int>(f.form.ui().Line6->y1());
            if (box == "atai") return f.form.ui().Text2->y();
            return f.form.ui().Text3->y();
        };
        auto* checkBox = qobject_cast<QCheckBox*>(f.form.control(box.toLatin1().constData()));
        // 0 is not the parked place, so the test fails if the script never gets as far as reading
        // it.
        int placeInTheWait = 0;
        ScriptedUser user(f);
        user.forward(3)
            .then([&] {
                LessonFixture::click(checkBox);
                // Inside a lambda a failed QVERIFY is recorded but returns from the lambda only,
                // so the script goes on.
                QVERIFY(checkBox->isChecked());
            })
            .then([&] { placeInTheWait = placeOfIndicator(); })
            .forward();

        LessonFixture::click(f.form.ui().a2);

        // The click on the box alone must not move the indicator; only the step to minute 4 does.
        QCOMPARE(placeInTheWait, parked);
        QCOMPARE(f.form.lesson().minute, 4);
        QCOMPARE(placeOfIndicator(), atMinute4);
    }
};

int main(int argc, char** argv) { return lesson::testing::runTests<ManualRunsTest>(argc, argv); }
#include "test_manual_runs.moc"
