// The indicators: the minute display, the position lines and labels, the time line and label,
// each following its check box, alone and during whole runs.
#include "core/form/layout.h"
#include "core/motion/indicators.h"
#include "support/indicator_controls.h"
#include "support/recording_window.h"

#include <QTest>

#include <functional>
#include <optional>

using namespace lesson;
using namespace lesson::testing;

using Indication = std::function<void(LessonWindow&)>;
// Lets a test table carry the update itself in a column, to be fetched and called for each row.
Q_DECLARE_METATYPE(Indication)

namespace {

// An indicator's control as the window shows it.
QString describeControl(const RecordingWindow& window, const IndicatorControl& i) {
    // Exactly one kind of description is chosen: where no line is set, the label is dereferenced,
    // so an entry must have one of the two.
    return i.line ? window.describe(*i.line) : window.describe(*i.label);
}
// The shared function is handed a way to describe a control in this window, so it needs no
// knowledge of RecordingWindow.
QString describeNamed(const RecordingWindow& window, const QString& name) {
    return lesson::testing::describeNamed([&](const IndicatorControl& i) { return describeControl(window, i); }, name);
}
// Without the two optional arguments this is the plain state of the window. With them, the text in
// replaced stands in for the description of the named control.
QString describeAll(const RecordingWindow& window, const QString& name = {}, const QString& replaced = {}) {
    return lesson::testing::describeAll([&](const IndicatorControl& i) { return describeControl(window, i); }, name, replaced);
}

// The setters write straight into the recorded arrays, indexed by the enum values, so the starting
// places do not depend on the window's own methods.
void scatter(RecordingWindow& window) {
    lesson::testing::scatter(
        [&](LineName line, float x1, float y1, float x2, float y2) { window.lines[static_cast<int>(line)] = {x1, y1, x2, y2}; },
        [&](TextBox label, const QString& text, int left, int top) {
            const int box = static_cast<int>(label);
            window.text[box] = text.toStdU16String();
            window.left[box] = left;
            window.top[box] = top;
        });
}

void setBoxes(RecordingWindow& window, bool checked) {
    for (bool& box : window.checked) box = checked;
}

// Turns the box name from a table row into its enum value. A misspelt name stops the whole program
// through qFatal, which does not return, so a wrong row cannot pass unnoticed.
CheckBox boxNamed(const QString& name) {
    for (CheckBox box : {CheckBox::iti, CheckBox::atai2, CheckBox::jikan, CheckBox::atai})
        if (name == layout::name(box)) return box;
    qFatal("no check box %s", qPrintable(name));
}

// Marks a row that looks after the run. It cannot clash with a real minute, as the runs used here
// leave the counter at 64 or 81.
constexpr int afterTheRun = 1000;

}  // namespace

class IndicatorsTest : public QObject {
    Q_OBJECT
private slots:
    void minuteDisplayIsAlwaysMade_data() {
        QTest::addColumn<int>("t");
        QTest::addColumn<QString>("text");
        QTest::newRow("0") << 0 << " 0";
        QTest::newRow("25") << 25 << " 25";
        QTest::newRow("-1") << -1 << "-1";
    }
    void minuteDisplayIsAlwaysMade() {
        QFETCH(int, t);
        QFETCH(QString, text);
        RecordingWindow window;
        // With all boxes cleared, the minute text must still appear, since it depends on none of
        // them.
        setBoxes(window, false);
        showMinute(window, static_cast<std::int16_t>(t));
        QCOMPARE(window.textOf(TextBox::Text1), text);
    }

    // Each optional update, with the control it moves and where it puts it.
    void updateFollowsItsBox_data() {
        QTest::addColumn<Indication>("update");
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("placed");

        // X is 70 plus 8 for each minute, so minute 10 gives 150. Y is 420 minus 80 for each 1000
        // m, so A at 3500 m gives 140. The last argument is the X where the line starts.
        QTest::newRow("A's position line from the edge")
            << Indication([](LessonWindow& w) { placePositionLine(w, Traveller::A, pointOfA(10), 0); }) << "iti"
            << "Line4" << "(0, 140)-(150, 140)";
        // At minute 0 the point itself has X 70, so a line starting there has no length.
        QTest::newRow("A's position line from X 70, minute 0")
            << Indication([](LessonWindow& w) { placePositionLine(w, Traveller::A, pointOfA(0), 70); }) << "iti"
            << "Line4" << "(70, 100)-(70, 100)";
        // At minute 63 X is 70 + 504 = 574. B is at 25 m, which is 2 pixels above the 0 m line at
        // 420, hence 418.
        QTest::newRow("B's position line")
            << Indication([](LessonWindow& w) { placePositionLine(w, Traveller::B, pointOfB(63), 0); }) << "iti"
            << "Line3" << "(0, 418)-(574, 418)";
        // The position of the bus has to be dereferenced, so the row relies on there being one at
        // minute 20.
        QTest::newRow("the bus's position line")
            << Indication([](LessonWindow& w) { placePositionLine(w, Traveller::Bus, *pointOfBus(20), 0); }) << "iti"
            << "Line5" << "(0, 100)-(230, 100)";

        // The label's top is 15 pixels above its point: Y 100 gives 85 here, and Y 420 gives 405
        // in the next row.
        QTest::newRow("position label at 4000 m")
            << Indication([](LessonWindow& w) { placePositionLabel(w, TextBox::Text3, pointOfA(0)); }) << "atai2"
            << "Text3" << "\" 4000\" at (0, 85)";
        QTest::newRow("position label at 0 m")
            << Indication([](LessonWindow& w) { placePositionLabel(w, TextBox::Text3, pointOfA(80)); }) << "atai2"
            << "Text3" << "\" 0\" at (0, 405)";
        QTest::newRow("second label at B's last minute")
            << Indication([](LessonWindow& w) { placePositionLabel(w, TextBox::Text4, pointOfB(63)); }) << "atai2"
            << "Text4" << "\" 25\" at (0, 403)";
        // No point is passed in: a waiting traveller's label gets the same text and place as one
        // at 4000 m.
        QTest::newRow("waiting label")
            << Indication([](LessonWindow& w) { placeWaitingLabel(w, TextBox::Text4); }) << "atai2" << "Text4"
            << "\" 4000\" at (0, 85)";

        QTest::newRow("time line at minute 80")
            << Indication([](LessonWindow& w) { placeTimeLine(w, 80, 420, 420); }) << "jikan" << "Line6"
            << "(710, 420)-(710, 420)";
        // The two Y values are the upper and lower ends. X follows from the minute alone: 70 + 8 *
        // 10 = 150.
        QTest::newRow("time line from the topmost Y, lower end 440")
            << Indication([](LessonWindow& w) { placeTimeLine(w, 10, 100, 440); }) << "jikan" << "Line6"
            << "(150, 100)-(150, 440)";
        // The label's left edge is 25 pixels left of the minute's X: 70 gives 45, and 710 at
        // minute 80 gives 685.
        QTest::newRow("time label at minute 0")
            << Indication([](LessonWindow& w) { placeTimeLabel(w, 0); }) << "atai" << "Text2" << "\" 0\" at (45, 424)";
        QTest::newRow("time label at minute 80")
            << Indication([](LessonWindow& w) { placeTimeLabel(w, 80); }) << "atai" << "Text2"
            << "\" 80\" at (685, 424)";
    }
    // Unchecked, the update leaves every indicator as it was, text and place; once the box is
    // checked, the next update places its own control and no other.
    void updateFollowsItsBox() {
        QFETCH(Indication, update);
        QFETCH(QString, box);
        QFETCH(QString, control);
        QFETCH(QString, placed);
        RecordingWindow window;
        setBoxes(window, false);
        scatter(window);
        // Taken after the scattering and before the update, so that any text or place changed with
        // the box cleared shows up as a difference.
        const QString scattered = describeAll(window);

        update(window);
        QCOMPARE(describeAll(window), scattered);

        window.setChecked(boxNamed(box), true);
        update(window);
        QCOMPARE(describeAll(window), describeAll(window, control, placed));
    }

    void topmostY_data() {
        QTest::addColumn<QList<int>>("ys");
        QTest::addColumn<int>("topmost");
        QTest::newRow("one traveller") << QList<int>{140} << 140;
        // Y grows downwards, so the topmost point has the smallest Y: 140 followed by 100 gives
        // 100.
        QTest::newRow("A at minute 10, then B") << QList<int>{140, 100} << 100;
        // The lower point comes second here and must not replace the 100 already held.
        QTest::newRow("A at minute 0, then the bus") << QList<int>{100, 420} << 100;
    }
    void topmostY() {
        QFETCH(QList<int>, ys);
        QFETCH(int, topmost);
        // It starts empty, so the first Y is taken as it is, whatever its value; later ones
        // replace it only if they are higher up.
        std::optional<std::int16_t> result;
        for (int y : ys) applyTopmostRule(result, static_cast<std::int16_t>(y));
        QCOMPARE(result, std::optional<std::int16_t>(topmost));
    }

    // Whole automatic runs with all four boxes checked, looked at during the wait after a
    // minute (at a display speed of 1) or after the run (at 0, which needs no pump).
    void duringAndAfterRuns_data() {
        QTest::addColumn<QString>("button");
        QTest::addColumn<int>("minute");
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("expected");

        // When A runs alone its line starts at the position axis, X 70; in the ab1 rows it starts
        // at the window's edge, X 0.
        QTest::newRow("a1: A's line from X 70 at minute 0") << "a1" << 0 << "Line4" << "(70, 100)-(70, 100)";
        QTest::newRow("a1: A's line at the end") << "a1" << afterTheRun << "Line4" << "(70, 420)-(710, 420)";
        QTest::newRow("ab1: A's line from X 0") << "ab1" << 0 << "Line4" << "(0, 100)-(70, 100)";
        QTest::newRow("ab1: B waiting") << "ab1" << 5 << "Text4" << "\" 4000\" at (0, 85)";
        QTest::newRow("ab1: B's line at minute 10") << "ab1" << 10 << "Line3" << "(0, 100)-(150, 100)";
        // At minute 10 B is still at Y 100 while A has come down to 140, so the time line starts
        // from B's point.
        QTest::newRow("ab1: time line from B at minute 10") << "ab1" << 10 << "Line6" << "(150, 100)-(150, 420)";
        QTest::newRow("abus1: time line from the bus at minute 20")
            << "abus1" << 20 << "Line6" << "(230, 100)-(230, 420)";
        QTest::newRow("b1: waiting label") << "b1" << 5 << "Text3" << "\" 4000\" at (0, 85)";
        // While B waits there is no point to drop a line from, so Line6 keeps the place below the
        // graph that it has before the run.
        QTest::newRow("b1: no time line while B waits") << "b1" << 9 << "Line6" << "(104, 520)-(128, 520)";
        // With B alone the time line goes on to 440, past the time axis; in the runs with A it
        // ends at 420.
        QTest::newRow("b1: time line down to 440") << "b1" << afterTheRun << "Line6" << "(574, 418)-(574, 440)";

        // B is no longer plotted after minute 63: its indicators stay there while A goes on.
        QTest::newRow("ab1 end: B's line") << "ab1" << afterTheRun << "Line3" << "(0, 418)-(574, 418)";
        QTest::newRow("ab1 end: B's label") << "ab1" << afterTheRun << "Text4" << "\" 25\" at (0, 403)";
        QTest::newRow("ab1 end: A's line") << "ab1" << afterTheRun << "Line4" << "(0, 420)-(710, 420)";
        QTest::newRow("ab1 end: A's label") << "ab1" << afterTheRun << "Text3" << "\" 0\" at (0, 405)";
        QTest::newRow("ab1 end: time line from A") << "ab1" << afterTheRun << "Line6" << "(710, 420)-(710, 420)";
        QTest::newRow("ab1 end: time label") << "ab1" << afterTheRun << "Text2" << "\" 80\" at (685, 424)";
    }
    // A click returns only when the whole run is over. A look at a minute within the run must
    // therefore be registered before the click, and a look at the end must come after it.
    void duringAndAfterRuns() {
        QFETCH(QString, button);
        QFETCH(int, minute);
        QFETCH(QString, control);
        QFETCH(QString, expected);
        RecordedLesson l;
        setBoxes(l.window, true);
        QString seen;
        if (minute == afterTheRun) {
            // At speed 0 the run never pumps, so an action registered with the platform would have
            // no chance to be carried out.
            l.window.speed = u"0";
        } else {
            l.window.speed = u"1";
            // The action is carried out in the wait after the wanted minute, when the indicators
            // of that minute are already placed.
            l.platform.at([&] { return l.lesson.minute == minute; }, [&] { seen = describeNamed(l.window, control); });
        }
        l.click(button.toStdString());
        if (minute == afterTheRun) seen = describeNamed(l.window, control);
        // The counter ends one past the last minute plotted: 63 for b1 and 80 for the others.
        QCOMPARE(l.lesson.minute, button == "b1" ? 64 : 81);
        // If the look never took place, seen is still empty and the comparison fails.
        QCOMPARE(seen, expected);
    }

    // The bus's position label: Text3 when the bus runs alone, Text4 beside A's in Text3.
    // At minute 20 the bus is at 4000 m (Y 100) and A at 3000 m (Y 180).
    void positionLabelOfTheBus_data() {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("text3");
        QTest::addColumn<QString>("text4");
        const QString busLabel = "\" 4000\" at (0, 85)";
        // The text and place Text4 has before a run touches it. The missing blank before 4000
        // tells it apart from a label placed by an update.
        const QString parked = "\"4000\" at (280, 512)";
        QTest::newRow("bus1") << "bus1" << busLabel << parked;
        QTest::newRow("bus2") << "bus2" << busLabel << parked;
        QTest::newRow("abus1") << "abus1" << "\" 3000\" at (0, 165)" << busLabel;
        QTest::newRow("abus2") << "abus2" << "\" 3000\" at (0, 165)" << busLabel;
    }
    void positionLabelOfTheBus() {
        QFETCH(QString, button);
        QFETCH(QString, text3);
        QFETCH(QString, text4);
        RecordedLesson l;
        setBoxes(l.window, true);
        QString seen3, seen4;
        // Both labels are read at the same moment, so a bus label that went to the wrong box shows
        // up in one or the other.
        const auto look = [&] {
            seen3 = l.window.describe(TextBox::Text3);
            seen4 = l.window.describe(TextBox::Text4);
        };
        // Made only for the manual runs, but declared out here because the user must still exist
        // during the click below.
        std::optional<RecordedUser> user;
        if (button.endsWith('2')) {
            user.emplace(l);
            // A manual run moves on only when stepped, so the user takes 20 steps forward to reach
            // minute 20 and looks there.
            user->forward(20).then(look);
        } else {
            l.window.speed = u"1";
            // An automatic run gets to minute 20 by itself and is looked at in the wait that
            // follows.
            l.platform.at([&] { return l.lesson.minute == 20; }, look);
        }
        l.click(button.toStdString());
        QCOMPARE(seen3, text3);
        QCOMPARE(seen4, text4);
    }

    // Boxes changed during a wait: a cleared one keeps its indicator at the last minute before,
    // a newly checked one places its indicator in the next minute.
    void boxesChangedDuringARun() {
        RecordedLesson l;
        setBoxes(l.window, true);
        // The time label starts out switched off, so that checking its box in the middle of the
        // run has something to show.
        l.window.setChecked(CheckBox::atai, false);
        l.window.speed = u"1";
        QString timeLabelAt31;
        l.platform.at([&] { return l.lesson.minute == 30; },
                      [&] {
                          // This happens after minute 30 has been drawn, so the cleared boxes
                          // first matter at minute 31.
                          l.window.setChecked(CheckBox::iti, false);
                          l.window.setChecked(CheckBox::atai2, false);
                          l.window.setChecked(CheckBox::atai, true);
                      });
        // A wait later, the newly checked label must already be in place: its left edge is 45 + 8
        // * 31 = 293.
        l.platform.at([&] { return l.lesson.minute == 31; }, [&] { timeLabelAt31 = l.window.describe(TextBox::Text2); });
        l.click("a1");

        // Makes sure both waits were reached; otherwise the boxes might not have changed, and the
        // places below would mean nothing.
        QVERIFY(l.platform.allActionsDone());
        QCOMPARE(timeLabelAt31, QString("\" 31\" at (293, 424)"));
        // A's line stopped at minute 30: X is 70 + 240 = 310, and 2500 m gives Y 420 - 200 = 220.
        QCOMPARE(l.window.describe(LineName::Line4), QString("(70, 220)-(310, 220)"));
        QCOMPARE(l.window.describe(TextBox::Text3), QString("\" 2500\" at (0, 205)"));
        // The box of the time line was left checked throughout, so this line went on to minute 80
        // while the others stood still.
        QCOMPARE(l.window.describe(LineName::Line6), QString("(710, 420)-(710, 420)"));
    }
};

QTEST_APPLESS_MAIN(IndicatorsTest)
#include "test_indicators.moc"
