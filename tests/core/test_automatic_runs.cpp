// The automatic runs: what each run draws, how it is paced by the display speed and the
// clock, and what becomes of it when other handlers run inside its waits.
#include "support/recording_window.h"
#include "support/run_facts.h"
#include "support/wait_log.h"

#include <QLine>
#include <QTest>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <limits>
#include <utility>

using namespace lesson;
using namespace lesson::testing;

namespace {

constexpr int afterTheRun = -1;
constexpr std::int32_t int32Max = std::numeric_limits<std::int32_t>::max();

// A wait that never ends is ended, so that the test fails on its checks instead of aborting.
void endARunawayWait(RecordedLesson& l) {
    if (l.platform.pumps.size() > runawayPumps) l.lesson.end();
}

void checkAllBoxes(RecordedLesson& l) { std::fill(std::begin(l.window.checked), std::end(l.window.checked), true); }

// Combo1's text, as picked or typed.
void setSpeed(RecordedLesson& l, const QString& text) { l.window.setCombo1Text(text.toStdU16String()); }

std::int32_t advanced(std::int32_t reading, std::int64_t by) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(reading) + static_cast<std::uint32_t>(by));
}

// The run's waits on the fixture's platform.
WaitLog waitsOf(RecordedLesson& l, std::function<void()> atEachWait = {}) {
    return WaitLog(l.platform, l.lesson, [&l] { l.lesson.end(); }, std::move(atEachWait));
}

// What gamen shows beyond the empty graph is exactly these segments (see pictureFaults).
QStringList pictureFaults(const RecordedLesson& l, const GamenImage& emptyGraph, const QList<QLine>& segments) {
    return lesson::testing::pictureFaults(
        segments, [&](const QLine& s) { return l.window.surface.segmentIs(s.p1(), s.p2(), foreground); },
        changedPixels(emptyGraph, l.window.surface.image()));
}

// The picture an undisturbed run of the button leaves.
GamenImage pictureOfRun(const QString& button) {
    RecordedLesson l;
    setSpeed(l, "0");
    l.click(button.toStdString());
    return l.window.surface.image();
}

}  // namespace

class AutomaticRunsTest : public QObject {
    Q_OBJECT
private slots:
    // ---- what the runs draw ----

    // gamen at a telling minute (seen inside the wait after it) or after the run.
    void picture_data() {
        QTest::addColumn<QString>("button");
        QTest::addColumn<int>("minute");
        QTest::addColumn<QList<QLine>>("segments");

        QTest::newRow("a1 at 0: a dot") << "a1" << 0 << QList<QLine>{{70, 100, 70, 100}};
        QTest::newRow("a1 after") << "a1" << afterTheRun << QList<QLine>{courseOfA};
        QTest::newRow("b1 at 9: nothing while B waits") << "b1" << 9 << QList<QLine>{};
        QTest::newRow("b1 at 10: B's first dot") << "b1" << 10 << QList<QLine>{{150, 100, 150, 100}};
        QTest::newRow("b1 after") << "b1" << afterTheRun << QList<QLine>{courseOfB};
        QTest::newRow("bus1 at 25: up and waiting") << "bus1" << 25 << QList<QLine>{legsOfTheBus[0], {230, 100, 270, 100}};
        QTest::newRow("bus1 after") << "bus1" << afterTheRun << legsOfTheBus;
        QTest::newRow("ab1 at 9: A only") << "ab1" << 9 << QList<QLine>{{70, 100, 142, 136}};
        QTest::newRow("ab1 at 10: B's first dot") << "ab1" << 10 << QList<QLine>{{70, 100, 150, 140}, {150, 100, 150, 100}};
        QTest::newRow("ab1 after: B stops at 63") << "ab1" << afterTheRun << QList<QLine>{courseOfA, courseOfB};
        QTest::newRow("abus1 at 20") << "abus1" << 20 << QList<QLine>{{70, 100, 230, 180}, legsOfTheBus[0]};
        QTest::newRow("abus1 after") << "abus1" << afterTheRun << QList<QLine>{courseOfA} + legsOfTheBus;
    }
    void picture() {
        QFETCH(QString, button);
        QFETCH(int, minute);
        QFETCH(QList<QLine>, segments);
        RecordedLesson l;
        const GamenImage emptyGraph = l.window.surface.image();
        QStringList faults{"never looked"};
        if (minute == afterTheRun) {
            setSpeed(l, "0");
        } else {
            setSpeed(l, "1");
            l.platform.at([&] { return l.lesson.minute == minute; },
                          [&] { faults = pictureFaults(l, emptyGraph, segments); });
        }
        l.click(button.toStdString());
        if (minute == afterTheRun) faults = pictureFaults(l, emptyGraph, segments);
        QCOMPARE(faults, QStringList{});
    }

    // What a finished run leaves: the minute one past its last, its last minute shown, and the
    // time line (all boxes checked) at the last minute, down to the run's own lower end.
    void whatARunLeaves_data() {
        QTest::addColumn<QString>("button");
        QTest::addColumn<int>("minute");
        QTest::addColumn<QString>("timeLine");
        QTest::newRow("a1") << "a1" << 81 << "(710, 420)-(710, 420)";
        QTest::newRow("b1") << "b1" << 64 << "(574, 418)-(574, 440)";
        QTest::newRow("bus1") << "bus1" << 81 << "(710, 100)-(710, 440)";
        QTest::newRow("ab1") << "ab1" << 81 << "(710, 420)-(710, 420)";
        QTest::newRow("abus1") << "abus1" << 81 << "(710, 100)-(710, 420)";
    }
    void whatARunLeaves() {
        QFETCH(QString, button);
        QFETCH(int, minute);
        QFETCH(QString, timeLine);
        RecordedLesson l;
        checkAllBoxes(l);
        setSpeed(l, "0");
        l.click(button.toStdString());
        QCOMPARE(l.lesson.minute, minute);
        QCOMPARE(l.window.textOf(TextBox::Text1), shown(minute - 1));
        QCOMPARE(l.window.describe(LineName::Line6), timeLine);
        QVERIFY(!l.window.isEnabled(StepButton::tugihe));
        QVERIFY(!l.window.isEnabled(StepButton::modoru));
    }

    // B's waiting phase: the minute and the time label move, B's value shows at 4000 m, and
    // neither a position line nor the time line leaves its parking place.
    void bWaitsBeforeItSetsOut() {
        RecordedLesson l;
        checkAllBoxes(l);
        setSpeed(l, "1");
        const GamenImage emptyGraph = l.window.surface.image();
        QStringList seen;
        WaitLog log = waitsOf(l, [&] {
            if (l.lesson.minute > 9) return;
            seen << QStringList{l.window.textOf(TextBox::Text1), l.window.describe(TextBox::Text2), l.window.describe(TextBox::Text3),
                                l.window.describe(LineName::Line3), l.window.describe(LineName::Line6),
                                l.window.surface.image() == emptyGraph ? "nothing drawn" : "drawn"}
                        .join(" | ");
        });
        l.click("b1");

        QStringList expected;
        for (int t = 0; t <= 9; ++t)
            expected << QStringList{shown(t), QString("\"%1\" at (%2, 424)").arg(shown(t)).arg(45 + 8 * t),
                                    "\" 4000\" at (0, 85)", "(8, 520)-(32, 520)", "(104, 520)-(128, 520)",
                                    "nothing drawn"}
                            .join(" | ");
        QCOMPARE(seen, expected);
    }

    // ---- the wait ----

    // A wait lasts exactly its length on the fake clock, also across 2^31 and the wrap of the
    // 32-bit counter. Each pump blocks for the time left, and one last pump without blocking
    // follows the reading that passes the deadline. `every` is the time between events, so a
    // pump may return before its limit (0: no events).
    void pauseLastsItsLength_data() {
        QTest::addColumn<int>("length");
        QTest::addColumn<int>("clock");
        QTest::addColumn<int>("every");
        QTest::newRow("100 ms, no events") << 100 << 1000 << 0;
        QTest::newRow("1 ms, no events") << 1 << 1000 << 0;
        QTest::newRow("100 ms, an event every 7 ms") << 100 << 1000 << 7;
        QTest::newRow("across 2^31, no events") << 100 << int32Max - 50 << 0;
        QTest::newRow("across 2^31, events") << 100 << int32Max - 50 << 7;
        QTest::newRow("across the wrap to 0, events") << 100 << -50 << 7;
    }
    void pauseLastsItsLength() {
        QFETCH(int, length);
        QFETCH(int, clock);
        QFETCH(int, every);
        RecordedLesson l;
        l.platform.now = clock;
        l.platform.everyPump = [&] {
            endARunawayWait(l);
            const int limit = l.platform.pumps.back();
            // The pump adds its limit to the clock after this: take back what the event saves.
            if (every > 0 && limit > every) l.platform.now = advanced(l.platform.now, every - limit);
        };
        l.lesson.pause(length);

        QCOMPARE(elapsedMs(clock, l.platform.now), length);
        const int step = every > 0 ? every : length;
        QList<int> expected;
        for (int left = length; left > 0; left -= step) expected.append(left);
        expected.append(0);
        QCOMPARE(QList<int>(l.platform.pumps.begin(), l.platform.pumps.end()), expected);
    }

    void pauseOfNothingPumpsNothing_data() {
        QTest::addColumn<int>("length");
        QTest::newRow("0") << 0;
        QTest::newRow("-1") << -1;
        QTest::newRow("most negative") << std::numeric_limits<std::int32_t>::min();
    }
    void pauseOfNothingPumpsNothing() {
        QFETCH(int, length);
        RecordedLesson l;
        l.platform.tickPerReading = 5;
        l.lesson.pause(length);
        QVERIFY(l.platform.pumps.empty());
    }

    // A handler nested in the wait that outlasts it: the wait ends after one more reading and
    // one more pump.
    void waitOutlastedByANestedHandler() {
        RecordedLesson l;
        l.platform.next([&] { l.platform.now = advanced(l.platform.now, 500); });
        l.lesson.pause(100);
        QCOMPARE(QList<int>(l.platform.pumps.begin(), l.platform.pumps.end()), QList<int>({100, 0}));
        QCOMPARE(elapsedMs(1000, l.platform.now), 600);
    }

    // ---- pacing of whole runs ----

    // One wait after every minute, each of the display speed, wherever the clock stands.
    void oneWaitAfterEachMinute_data() {
        QTest::addColumn<QString>("button");
        QTest::addColumn<int>("clock");
        QTest::addColumn<QList<int>>("waits");
        const QList<int> whole = minutes({{0, 80}});
        QTest::newRow("a1") << "a1" << 1000 << whole;
        QTest::newRow("b1") << "b1" << 1000 << minutes({{0, 63}});
        QTest::newRow("bus1") << "bus1" << 1000 << whole;
        QTest::newRow("ab1") << "ab1" << 1000 << whole;
        QTest::newRow("abus1") << "abus1" << 1000 << whole;
        QTest::newRow("a1 across 2^31") << "a1" << int32Max - 4050 << whole;
        QTest::newRow("a1 across the wrap to 0") << "a1" << -4050 << whole;
    }
    void oneWaitAfterEachMinute() {
        QFETCH(QString, button);
        QFETCH(int, clock);
        QFETCH(QList<int>, waits);
        RecordedLesson l;
        l.platform.now = clock;
        setSpeed(l, "100");
        WaitLog log = waitsOf(l);
        l.click(button.toStdString());
        QCOMPARE(log.minutes(), waits);
        QCOMPARE(log.lengths(), QList<int>(waits.size(), 100));
    }

    // The text of Combo1 read as milliseconds; at 0 or less the run never pumps, so nothing
    // scheduled for a wait (here a reset) is handled before it ends.
    void displaySpeedText_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("milliseconds");
        QTest::newRow("list item") << "100" << 100;
        QTest::newRow("2.5 rounds to even 2") << "2.5" << 2;
        QTest::newRow("3.5 rounds to even 4") << "3.5" << 4;
        QTest::newRow("trailing letters") << "75x" << 75;
        QTest::newRow("0") << "0" << 0;
        QTest::newRow("empty") << "" << 0;
        QTest::newRow("no number") << "abc" << 0;
        QTest::newRow("negative") << "-100" << -100;
    }
    void displaySpeedText() {
        QFETCH(QString, text);
        QFETCH(int, milliseconds);
        RecordedLesson l;
        setSpeed(l, text);
        WaitLog log = waitsOf(l);
        if (milliseconds <= 0) l.platform.next([&] { l.click("syoki"); });
        l.click("a1");

        QCOMPARE(l.lesson.minute, 81);
        QCOMPARE(l.window.textOf(TextBox::Text1), shown(80));
        if (milliseconds <= 0) {
            QVERIFY(l.platform.pumps.empty());
            QVERIFY(!l.platform.allActionsDone());
        } else {
            QCOMPARE(log.lengths(), QList<int>(81, milliseconds));
        }
    }

    // A run takes the focus to Text5, out of sight, from the run button that had it; Space
    // and Return reach the key handler there and start nothing.
    void runTakesTheFocusToText5_data() {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QList<int>>("waits");
        QTest::newRow("a1") << "a1" << minutes({{0, 80}});
        QTest::newRow("b1") << "b1" << minutes({{0, 9}, {10, 63}});
        QTest::newRow("bus1") << "bus1" << minutes({{0, 80}});
        QTest::newRow("ab1") << "ab1" << minutes({{0, 80}});
        QTest::newRow("abus1") << "abus1" << minutes({{0, 80}});
    }
    void runTakesTheFocusToText5() {
        QFETCH(QString, button);
        QFETCH(QList<int>, waits);
        RecordedLesson l;
        setSpeed(l, "10");
        WaitLog log = waitsOf(l);
        QString focusInTheWait;
        l.platform.at([&] { return l.lesson.minute == 3; },
                      [&] {
                          focusInTheWait = QString::fromStdString(l.window.focused);
                          l.lesson.keyDown(0x20, 0);  // Space
                          l.lesson.keyDown(0x0D, 0);  // Return
                      });
        l.window.focused = button.toStdString();
        l.click(button.toStdString());

        QVERIFY(l.platform.allActionsDone());
        QCOMPARE(focusInTheWait, "Text5");
        QCOMPARE(log.minutes(), waits);
    }

    // The speed is read before each wait: the wait in progress keeps its length.
    void speedChangedDuringAWait() {
        RecordedLesson l;
        setSpeed(l, "100");
        WaitLog log = waitsOf(l);
        l.platform.at([&] { return l.lesson.minute == 10; }, [&] { setSpeed(l, "10"); });
        l.click("a1");
        QCOMPARE(log.lengths(), QList<int>(11, 100) + QList<int>(70, 10));
    }

    // ---- handlers nested in a wait ----

    // Reset leaves minute at 5: the run goes on at 6 on the cleared graph, its first new
    // segment joining its point at the interrupted minute to its minute-6 point. Seen in the
    // wait after that minute 6.
    void resetDuringAWait_data() {
        QTest::addColumn<QString>("button");
        QTest::addColumn<int>("interrupted");
        QTest::addColumn<QList<int>>("waits");
        QTest::addColumn<QList<QLine>>("drawnAtSix");
        QTest::newRow("a1 at 30") << "a1" << 30 << minutes({{0, 30}, {6, 80}})
                                  << QList<QLine>{{310, 220, 118, 124}};
        QTest::newRow("bus1 at 30") << "bus1" << 30 << minutes({{0, 30}, {6, 80}})
                                    << QList<QLine>{{310, 100, 118, 324}};
        // B is not plotted below minute 10 in ab1, whatever the minute.
        QTest::newRow("ab1 at 30") << "ab1" << 30 << minutes({{0, 30}, {6, 80}})
                                   << QList<QLine>{{310, 220, 118, 124}};
        QTest::newRow("b1 waiting, at 5") << "b1" << 5 << minutes({{0, 5}, {6, 9}, {10, 63}}) << QList<QLine>{};
        // In its second phase b1 plots B by its formulas, above the 4000 m line.
        QTest::newRow("b1 walking, at 30") << "b1" << 30 << minutes({{0, 30}, {6, 63}})
                                           << QList<QLine>{{310, 220, 118, 76}};
    }
    void resetDuringAWait() {
        QFETCH(QString, button);
        QFETCH(int, interrupted);
        QFETCH(QList<int>, waits);
        QFETCH(QList<QLine>, drawnAtSix);
        RecordedLesson l;
        setSpeed(l, "10");
        const GamenImage emptyGraph = l.window.surface.image();
        WaitLog log = waitsOf(l);
        bool resetDone = false;
        QStringList faults{"never looked"};
        QString shownAtSix;
        l.platform.at([&] { return l.lesson.minute == interrupted; },
                      [&] {
                          l.click("syoki");
                          resetDone = true;
                      });
        l.platform.at([&] { return resetDone && l.lesson.minute == 6; },
                      [&] {
                          faults = pictureFaults(l, emptyGraph, drawnAtSix);
                          shownAtSix = l.window.textOf(TextBox::Text1);
                      });
        l.click(button.toStdString());

        QCOMPARE(log.minutes(), waits);
        QCOMPARE(shownAtSix, shown(6));
        QCOMPARE(faults, QStringList{});
        QCOMPARE(l.window.textOf(TextBox::Text1), shown(waits.last()));
    }

    // A run clicked during a wait runs to its end inside it; the interrupted run then adds 1
    // to the minute the nested one left and goes on only if that is in its own range. A
    // manual run nested in the wait is ended by stepping back past minute 0.
    void runInsideAWait_data() {
        QTest::addColumn<QString>("outer");
        QTest::addColumn<QString>("inner");
        QTest::addColumn<int>("interrupted");
        QTest::addColumn<QList<int>>("waits");
        QTest::addColumn<int>("minuteAtTheEnd");
        QTest::addColumn<QString>("pictureOf");       // the picture equals a run of this button
        QTest::addColumn<QList<QLine>>("segments");  // or shows exactly these

        for (const char* button : {"a1", "bus1", "ab1", "abus1"})
            QTest::addRow("%s again in %s", button, button)
                << button << button << 30 << minutes({{0, 30}, {0, 80}}) << 82 << button << QList<QLine>{};
        QTest::newRow("b1 again in b1 walking") << "b1" << "b1" << 30 << minutes({{0, 30}, {0, 63}}) << 65 << "b1"
                                                << QList<QLine>{};
        // The outer b1 leaves its waiting phase and goes through its second phase once more.
        QTest::newRow("b1 again in b1 waiting") << "b1" << "b1" << 5 << minutes({{0, 5}, {0, 63}, {10, 63}}) << 64
                                                << "b1" << QList<QLine>{};
        QTest::newRow("a1 in b1 walking") << "b1" << "a1" << 30 << minutes({{0, 30}, {0, 80}}) << 82 << "a1"
                                          << QList<QLine>{};
        QTest::newRow("a1 in b1 waiting") << "b1" << "a1" << 5 << minutes({{0, 5}, {0, 80}, {10, 63}}) << 64 << ""
                                          << QList<QLine>{courseOfA, courseOfB};
        // a1 goes on at 65 from its own minute-30 point; its older line went with the reset.
        QTest::newRow("b1 in a1") << "a1" << "b1" << 30 << minutes({{0, 30}, {0, 63}, {65, 80}}) << 81 << ""
                                  << QList<QLine>{courseOfB, {310, 220, 710, 420}};
        QTest::newRow("a2 stepped back past 0 in a1")
            << "a1" << "a2" << 30 << minutes({{0, 30}, {0, 80}}) << 81 << "" << QList<QLine>{courseOfA};
    }
    void runInsideAWait() {
        QFETCH(QString, outer);
        QFETCH(QString, inner);
        QFETCH(int, interrupted);
        QFETCH(QList<int>, waits);
        QFETCH(int, minuteAtTheEnd);
        QFETCH(QString, pictureOf);
        QFETCH(QList<QLine>, segments);
        RecordedLesson l;
        setSpeed(l, "10");
        const GamenImage emptyGraph = l.window.surface.image();
        WaitLog log = waitsOf(l);
        l.platform.at([&] { return l.lesson.minute == interrupted; },
                      [&] { l.click(inner.toStdString()); });
        if (inner.endsWith('2'))
            l.platform.at([&] { return l.manualRunWaits(); }, [&] { l.pressLeft(); });
        l.click(outer.toStdString());

        QVERIFY(l.platform.allActionsDone());
        QCOMPARE(log.minutes(), waits);
        QCOMPARE(l.lesson.minute, minuteAtTheEnd);
        QCOMPARE(l.window.textOf(TextBox::Text1), shown(waits.last()));
        if (pictureOf.isEmpty())
            QCOMPARE(pictureFaults(l, emptyGraph, segments), QStringList{});
        else
            QCOMPARE(l.window.surface.image(), pictureOfRun(pictureOf));
    }

    // "終  了" during a wait, in the run itself or in a run nested in it: every run returns
    // at once, without another pump and before drawing or showing another minute.
    void endDuringAWait_data() {
        QTest::addColumn<QString>("nested");
        QTest::addColumn<int>("endedAt");
        QTest::newRow("in a1") << "" << 30;
        QTest::newRow("in b1 nested in a1") << "b1" << 20;
    }
    void endDuringAWait() {
        QFETCH(QString, nested);
        QFETCH(int, endedAt);
        RecordedLesson l;
        setSpeed(l, "10");
        bool nestedStarted = nested.isEmpty();
        if (!nestedStarted)
            l.platform.at([&] { return l.lesson.minute == 30; },
                          [&] {
                              nestedStarted = true;
                              l.click(nested.toStdString());
                          });
        GamenImage atTheEnd;
        QString shownAtTheEnd;
        std::size_t pumpsAtTheEnd = 0;
        l.platform.at([&] { return nestedStarted && l.lesson.minute == endedAt; },
                      [&] {
                          atTheEnd = l.window.surface.image();
                          shownAtTheEnd = l.window.textOf(TextBox::Text1);
                          l.click("end");
                          pumpsAtTheEnd = l.platform.pumps.size();
                      });
        l.click("a1");

        QVERIFY(l.platform.allActionsDone());
        QVERIFY(l.lesson.ended());
        QCOMPARE(l.platform.quits, 1);
        QCOMPARE(l.platform.pumps.size(), pumpsAtTheEnd);
        QCOMPARE(shownAtTheEnd, shown(endedAt));
        QCOMPARE(l.window.textOf(TextBox::Text1), shownAtTheEnd);
        QCOMPARE(l.window.surface.image(), atTheEnd);
    }

    // The arrow keys set step during an automatic run, which never reads it; the step
    // buttons stay disabled all through.
    void arrowKeysDuringARun() {
        RecordedLesson l;
        setSpeed(l, "10");
        WaitLog log = waitsOf(l);
        int stepAfterLeft = 0;
        bool buttonsDisabled = false;
        l.platform.at([&] { return l.lesson.minute == 20; },
                      [&] {
                          l.pressLeft();
                          stepAfterLeft = l.lesson.step;
                      });
        l.platform.at([&] { return l.lesson.minute == 40; },
                      [&] {
                          buttonsDisabled = !l.window.isEnabled(StepButton::tugihe) && !l.window.isEnabled(StepButton::modoru);
                          l.pressRight();
                      });
        l.click("abus1");

        QVERIFY(l.platform.allActionsDone());
        QCOMPARE(stepAfterLeft, -1);
        QCOMPARE(l.lesson.step, 1);
        QVERIFY(buttonsDisabled);
        QCOMPARE(log.minutes(), minutes({{0, 80}}));
        QCOMPARE(l.window.surface.image(), pictureOfRun("abus1"));
    }
};

QTEST_APPLESS_MAIN(AutomaticRunsTest)
#include "test_automatic_runs.moc"
