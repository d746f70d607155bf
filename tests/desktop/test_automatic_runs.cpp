// The automatic runs: what each run draws, how it is paced by the display speed and the
// clock, and what becomes of it when other handlers run inside its waits.
#include "support/lesson_fixture.h"
#include "support/test_main.h"
#include "support/scripted_user.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QLine>
#include <QLineEdit>
#include <QPushButton>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <limits>
#include <utility>

using lesson::Form1;
using lesson::LineControl;
using namespace lesson::testing;

namespace {

constexpr int afterTheRun = -1;
constexpr std::int32_t int32Max = std::numeric_limits<std::int32_t>::max();
// Far more pumps than any test here needs: a wait that never ends is ended, so that the test
// fails on its checks instead of aborting.
constexpr std::size_t runawayPumps = 20'000;

void endARunawayWait(LessonFixture& f) {
    if (f.platform.pumps.size() > runawayPumps) f.form.endProgram();
}

QString shown(int minute) { return QString(" %1").arg(minute); }

void checkAllBoxes(Form1& form) {
    for (QCheckBox* box : {form.ui().iti, form.ui().atai2, form.ui().jikan, form.ui().atai}) box->setChecked(true);
}

// The minutes of the given ranges, one after the other.
QList<int> minutes(std::initializer_list<std::pair<int, int>> ranges) {
    QList<int> all;
    for (auto [first, last] : ranges)
        for (int t = first; t <= last; ++t) all.append(t);
    return all;
}

std::int32_t advanced(std::int32_t reading, std::int64_t by) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(reading) + static_cast<std::uint32_t>(by));
}

// The automatic waits, told apart by the pumps. With no time spent between pumps, a wait of
// N ms blocks once until its deadline and then pumps once more, without blocking, after the
// reading that passes the deadline: each pump that may block begins a new wait.
class WaitLog {
public:
    // `atEachWait` runs at the first pump of each wait, before any scripted action.
    explicit WaitLog(LessonFixture& f, std::function<void()> atEachWait = {})
        : f_(f), atEachWait_(std::move(atEachWait)) {
        f_.platform.everyPump = [this] {
            endARunawayWait(f_);
            if (f_.platform.pumps.back() <= 0) return;
            waits_.append({f_.form.lesson().minute, f_.platform.now});
            if (atEachWait_) atEachWait_();
        };
    }
    ~WaitLog() { f_.platform.everyPump = nullptr; }
    WaitLog(const WaitLog&) = delete;
    WaitLog& operator=(const WaitLog&) = delete;

    QList<int> minutes() const {
        QList<int> all;
        for (const Wait& w : waits_) all.append(w.minute);
        return all;
    }
    // How long each wait lasted on the fake clock; the last one ends where the clock stands.
    QList<int> lengths() const {
        QList<int> all;
        for (qsizetype i = 0; i < waits_.size(); ++i) {
            const std::int32_t end = i + 1 < waits_.size() ? waits_[i + 1].began : f_.platform.now;
            all.append(lesson::elapsedMs(waits_[i].began, end));
        }
        return all;
    }

private:
    struct Wait {
        int minute;
        std::int32_t began;
    };
    LessonFixture& f_;
    std::function<void()> atEachWait_;
    QList<Wait> waits_;
};

// What gamen shows beyond the empty graph is exactly these segments: each is drawn in the
// foreground colour and no pixel has changed away from them. An empty list means a fault-free
// picture; the entries say what is wrong.
QStringList pictureFaults(const LessonFixture& f, const QImage& emptyGraph, const QList<QLine>& segments) {
    QStringList faults;
    QList<QPoint> band;
    for (const QLine& s : segments) {
        if (!f.segmentIs(s.p1(), s.p2(), foreground))
            faults << QString("not drawn: (%1, %2)-(%3, %4)").arg(s.x1()).arg(s.y1()).arg(s.x2()).arg(s.y2());
        band += positionsNear(s.p1(), s.p2(), 4);
    }
    int outside = 0;
    for (QPoint p : changedPixels(emptyGraph, f.form.ui().gamen->image()))
        if (!band.contains(p) && ++outside <= 5) faults << QString("drawn at (%1, %2)").arg(p.x()).arg(p.y());
    return faults;
}

// The picture an undisturbed run of the button leaves.
QImage pictureOfRun(const QString& button) {
    LessonFixture f;
    f.setSpeed("0");
    LessonFixture::click(buttonNamed(f.form, button));
    return f.form.ui().gamen->image();
}

// Schedules as the segments they draw: A and B are straight, the bus has five legs.
const QLine courseOfA(70, 100, 710, 420);
const QLine courseOfB(150, 100, 574, 418);
const QList<QLine> legsOfTheBus = {QLine(70, 420, 230, 100), QLine(230, 100, 310, 100), QLine(310, 100, 470, 420),
                                   QLine(470, 420, 550, 420), QLine(550, 420, 710, 100)};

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
        LessonFixture f;
        const QImage emptyGraph = f.form.ui().gamen->image();
        QStringList faults{"never looked"};
        if (minute == afterTheRun) {
            f.setSpeed("0");
        } else {
            f.setSpeed("1");
            f.platform.at([&] { return f.form.lesson().minute == minute; },
                          [&] { faults = pictureFaults(f, emptyGraph, segments); });
        }
        LessonFixture::click(buttonNamed(f.form, button));
        if (minute == afterTheRun) faults = pictureFaults(f, emptyGraph, segments);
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
        LessonFixture f;
        checkAllBoxes(f.form);
        f.setSpeed("0");
        LessonFixture::click(buttonNamed(f.form, button));
        QCOMPARE(f.form.lesson().minute, minute);
        QCOMPARE(f.form.ui().Text1->text(), shown(minute - 1));
        QCOMPARE(describe(*f.form.ui().Line6), timeLine);
        QVERIFY(!f.form.ui().tugihe->isEnabled());
        QVERIFY(!f.form.ui().modoru->isEnabled());
    }

    // B's waiting phase: the minute and the time label move, B's value shows at 4000 m, and
    // neither a position line nor the time line leaves its parking place.
    void bWaitsBeforeItSetsOut() {
        LessonFixture f;
        checkAllBoxes(f.form);
        f.setSpeed("1");
        const QImage emptyGraph = f.form.ui().gamen->image();
        QStringList seen;
        WaitLog log(f, [&] {
            if (f.form.lesson().minute > 9) return;
            seen << QStringList{f.form.ui().Text1->text(), describe(*f.form.ui().Text2), describe(*f.form.ui().Text3),
                                describe(*f.form.ui().Line3), describe(*f.form.ui().Line6),
                                f.form.ui().gamen->image() == emptyGraph ? "nothing drawn" : "drawn"}
                        .join(" | ");
        });
        LessonFixture::click(f.form.ui().b1);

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
        LessonFixture f;
        f.platform.now = clock;
        f.platform.everyPump = [&] {
            endARunawayWait(f);
            const int limit = f.platform.pumps.back();
            // The pump adds its limit to the clock after this: take back what the event saves.
            if (every > 0 && limit > every) f.platform.now = advanced(f.platform.now, every - limit);
        };
        f.form.lesson().pause(length);

        QCOMPARE(lesson::elapsedMs(clock, f.platform.now), length);
        const int step = every > 0 ? every : length;
        QList<int> expected;
        for (int left = length; left > 0; left -= step) expected.append(left);
        expected.append(0);
        QCOMPARE(QList<int>(f.platform.pumps.begin(), f.platform.pumps.end()), expected);
    }

    void pauseOfNothingPumpsNothing_data() {
        QTest::addColumn<int>("length");
        QTest::newRow("0") << 0;
        QTest::newRow("-1") << -1;
        QTest::newRow("most negative") << std::numeric_limits<std::int32_t>::min();
    }
    void pauseOfNothingPumpsNothing() {
        QFETCH(int, length);
        LessonFixture f;
        f.platform.tickPerReading = 5;
        f.form.lesson().pause(length);
        QVERIFY(f.platform.pumps.empty());
    }

    // A handler nested in the wait that outlasts it: the wait ends after one more reading and
    // one more pump.
    void waitOutlastedByANestedHandler() {
        LessonFixture f;
        f.platform.next([&] { f.platform.now = advanced(f.platform.now, 500); });
        f.form.lesson().pause(100);
        QCOMPARE(QList<int>(f.platform.pumps.begin(), f.platform.pumps.end()), QList<int>({100, 0}));
        QCOMPARE(lesson::elapsedMs(1000, f.platform.now), 600);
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
        LessonFixture f;
        f.platform.now = clock;
        f.setSpeed("100");
        WaitLog log(f);
        LessonFixture::click(buttonNamed(f.form, button));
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
        LessonFixture f;
        f.setSpeed(text);
        WaitLog log(f);
        if (milliseconds <= 0) f.platform.next([&] { LessonFixture::click(f.form.ui().syoki); });
        LessonFixture::click(f.form.ui().a1);

        QCOMPARE(f.form.lesson().minute, 81);
        QCOMPARE(f.form.ui().Text1->text(), shown(80));
        if (milliseconds <= 0) {
            QVERIFY(f.platform.pumps.empty());
            QVERIFY(!f.platform.allActionsDone());
        } else {
            QCOMPARE(log.lengths(), QList<int>(81, milliseconds));
        }
    }

    // Typed into the box, a beginning of a list item stays what was typed: the box completes
    // nothing, also when Enter is pressed.
    void typedSpeedIsNotCompleted_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("milliseconds");
        QTest::newRow("20 of 200") << "20" << 20;
        QTest::newRow("5 of 50") << "5" << 5;
        QTest::newRow("1 of 10") << "1" << 1;
        QTest::newRow("15 of 150") << "15" << 15;
        QTest::newRow("a list item") << "250" << 250;
    }
    void typedSpeedIsNotCompleted() {
        QFETCH(QString, typed);
        QFETCH(int, milliseconds);
        LessonFixture f;
        QLineEdit* field = f.form.ui().Combo1->lineEdit();
        field->setFocus();
        field->selectAll();
        QTest::keyClicks(field, typed);
        QCOMPARE(f.form.ui().Combo1->currentText(), typed);
        QCOMPARE(f.form.lesson().displaySpeed(), milliseconds);
        QTest::keyClick(field, Qt::Key_Return);
        QCOMPARE(f.form.ui().Combo1->currentText(), typed);
        QCOMPARE(f.form.lesson().displaySpeed(), milliseconds);
    }

    // Pasted with a line break, the speed is one line, as in the page's box: the box shows
    // it without the break and the run reads the whole number. The caret stays after the
    // pasted text.
    void pastedSpeedLosesItsLineBreaks_data() {
        QTest::addColumn<QString>("pasted");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<int>("milliseconds");
        QTest::newRow("CR") << "3\r0" << "30" << 30;
        QTest::newRow("CR LF") << "3\r\n0" << "30" << 30;
        QTest::newRow("LF at the end") << "150\n" << "150" << 150;
        QTest::newRow("line separator") << QString("2") + QChar(0x2028) + "5" << "25" << 25;
        QTest::newRow("no break") << "42" << "42" << 42;
    }
    void pastedSpeedLosesItsLineBreaks() {
        QFETCH(QString, pasted);
        QFETCH(QString, shown);
        QFETCH(int, milliseconds);
        LessonFixture f;
        QLineEdit* field = f.form.ui().Combo1->lineEdit();
        field->setFocus();
        field->selectAll();
        QApplication::clipboard()->setText(pasted);
        field->paste();
        QCOMPARE(f.form.ui().Combo1->currentText(), shown);
        QCOMPARE(field->cursorPosition(), shown.size());
        QCOMPARE(f.form.lesson().displaySpeed(), milliseconds);
    }

    // Dropped down, the list marks the box's text, "100"; Enter takes it.
    void speedListOpensOnTheBoxText() {
        LessonFixture f;
        f.form.ui().Combo1->showPopup();
        QAbstractItemView* list = f.form.ui().Combo1->view();
        QVERIFY(list->isVisible());
        QCOMPARE(list->currentIndex().data().toString(), QString("100"));
        f.press(Qt::Key_Return);
        QVERIFY(!list->isVisible());
        QCOMPARE(f.form.ui().Combo1->currentText(), QString("100"));
        QCOMPARE(f.form.lesson().displaySpeed(), 100);
    }

    // A run takes the focus to Text5, out of sight: Space and Return, which would click the
    // run's button, reach the text box and start nothing. The run was started from the
    // keyboard, Space on its focused button.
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
        LessonFixture f;
        f.setSpeed("10");
        WaitLog log(f);
        QWidget* focusInTheWait = nullptr;
        f.platform.at([&] { return f.form.lesson().minute == 3; },
                      [&] {
                          focusInTheWait = QApplication::focusWidget();
                          f.press(Qt::Key_Space);
                          f.press(Qt::Key_Return);
                      });
        buttonNamed(f.form, button)->setFocus(Qt::TabFocusReason);
        f.press(Qt::Key_Space);

        QVERIFY(f.platform.allActionsDone());
        QCOMPARE(focusInTheWait, f.form.ui().Text5);
        QCOMPARE(log.minutes(), waits);
    }

    // The speed is read before each wait: the wait in progress keeps its length.
    void speedChangedDuringAWait() {
        LessonFixture f;
        f.setSpeed("100");
        WaitLog log(f);
        f.platform.at([&] { return f.form.lesson().minute == 10; }, [&] { f.setSpeed("10"); });
        LessonFixture::click(f.form.ui().a1);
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
        LessonFixture f;
        f.setSpeed("10");
        const QImage emptyGraph = f.form.ui().gamen->image();
        WaitLog log(f);
        bool resetDone = false;
        QStringList faults{"never looked"};
        QString shownAtSix;
        f.platform.at([&] { return f.form.lesson().minute == interrupted; },
                      [&] {
                          LessonFixture::click(f.form.ui().syoki);
                          resetDone = true;
                      });
        f.platform.at([&] { return resetDone && f.form.lesson().minute == 6; },
                      [&] {
                          faults = pictureFaults(f, emptyGraph, drawnAtSix);
                          shownAtSix = f.form.ui().Text1->text();
                      });
        LessonFixture::click(buttonNamed(f.form, button));

        QCOMPARE(log.minutes(), waits);
        QCOMPARE(shownAtSix, shown(6));
        QCOMPARE(faults, QStringList{});
        QCOMPARE(f.form.ui().Text1->text(), shown(waits.last()));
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
        LessonFixture f;
        f.setSpeed("10");
        const QImage emptyGraph = f.form.ui().gamen->image();
        WaitLog log(f);
        f.platform.at([&] { return f.form.lesson().minute == interrupted; },
                      [&] { LessonFixture::click(buttonNamed(f.form, inner)); });
        if (inner.endsWith('2'))
            f.platform.at([&] { return f.manualRunWaits(); }, [&] { f.press(Qt::Key_Left); });
        LessonFixture::click(buttonNamed(f.form, outer));

        QVERIFY(f.platform.allActionsDone());
        QCOMPARE(log.minutes(), waits);
        QCOMPARE(f.form.lesson().minute, minuteAtTheEnd);
        QCOMPARE(f.form.ui().Text1->text(), shown(waits.last()));
        if (pictureOf.isEmpty())
            QCOMPARE(pictureFaults(f, emptyGraph, segments), QStringList{});
        else
            QCOMPARE(f.form.ui().gamen->image(), pictureOfRun(pictureOf));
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
        LessonFixture f;
        f.setSpeed("10");
        bool nestedStarted = nested.isEmpty();
        if (!nestedStarted)
            f.platform.at([&] { return f.form.lesson().minute == 30; },
                          [&] {
                              nestedStarted = true;
                              LessonFixture::click(buttonNamed(f.form, nested));
                          });
        QImage atTheEnd;
        QString shownAtTheEnd;
        std::size_t pumpsAtTheEnd = 0;
        f.platform.at([&] { return nestedStarted && f.form.lesson().minute == endedAt; },
                      [&] {
                          atTheEnd = f.form.ui().gamen->image();
                          shownAtTheEnd = f.form.ui().Text1->text();
                          LessonFixture::click(f.form.ui().end);
                          pumpsAtTheEnd = f.platform.pumps.size();
                      });
        LessonFixture::click(f.form.ui().a1);

        QVERIFY(f.platform.allActionsDone());
        QVERIFY(f.form.ended());
        QCOMPARE(f.platform.quits, 1);
        QCOMPARE(f.platform.pumps.size(), pumpsAtTheEnd);
        QCOMPARE(shownAtTheEnd, shown(endedAt));
        QCOMPARE(f.form.ui().Text1->text(), shownAtTheEnd);
        QCOMPARE(f.form.ui().gamen->image(), atTheEnd);
    }

    // The arrow keys set step during an automatic run, which never reads it; the step
    // buttons stay disabled all through.
    void arrowKeysDuringARun() {
        LessonFixture f;
        f.setSpeed("10");
        WaitLog log(f);
        int stepAfterLeft = 0;
        bool buttonsDisabled = false;
        f.platform.at([&] { return f.form.lesson().minute == 20; },
                      [&] {
                          f.press(Qt::Key_Left);
                          stepAfterLeft = f.form.lesson().step;
                      });
        f.platform.at([&] { return f.form.lesson().minute == 40; },
                      [&] {
                          buttonsDisabled = !f.form.ui().tugihe->isEnabled() && !f.form.ui().modoru->isEnabled();
                          f.press(Qt::Key_Right);
                      });
        LessonFixture::click(f.form.ui().abus1);

        QVERIFY(f.platform.allActionsDone());
        QCOMPARE(stepAfterLeft, -1);
        QCOMPARE(f.form.lesson().step, 1);
        QVERIFY(buttonsDisabled);
        QCOMPARE(log.minutes(), minutes({{0, 80}}));
        QCOMPARE(f.form.ui().gamen->image(), pictureOfRun("abus1"));
    }
};

int main(int argc, char** argv) { return lesson::testing::runTests<AutomaticRunsTest>(argc, argv); }
#include "test_automatic_runs.moc"
