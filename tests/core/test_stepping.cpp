// Step requests: the step buttons' clicks and the key handler's codes, with and without a
// manual run waiting for them, and where the keyboard focus goes while a run steps.
#include "support/recording_window.h"
#include "support/run_facts.h"

#include <QTest>

#include <functional>
#include <string>

using namespace lesson;
using namespace lesson::testing;

namespace {

RequestSeen requestAtMinute3(RecordedLesson& l, const std::function<void()>& request) {
    RequestSeen seen;
    RecordedUser user(l);
    user.forward(3).then([&] {
        request();
        seen.step = l.lesson.step;
        seen.tugiheEnabled = l.window.isEnabled(StepButton::tugihe);
        seen.modoruEnabled = l.window.isEnabled(StepButton::modoru);
    });
    l.click("a2");
    // The script ended the lesson at the wait that followed the request.
    seen.minuteOfNextWait = l.lesson.minute;
    seen.text1OfNextWait = l.window.textOf(TextBox::Text1);
    seen.bothEnabledAtNextWait = l.window.isEnabled(StepButton::tugihe) && l.window.isEnabled(StepButton::modoru);
    return seen;
}

}  // namespace

class SteppingTest : public QObject {
    Q_OBJECT

    // The key codes the key handler is given (Windows' codes, the shift state beside them)
    // and the request each makes.
    static void keyCodeRows() {
        QTest::addColumn<int>("keyCode");
        QTest::addColumn<int>("shift");
        QTest::addColumn<int>("request");
        QTest::newRow("Left") << 0x25 << 0 << -1;
        QTest::newRow("Right") << 0x27 << 0 << 1;
        QTest::newRow("Shift+Left") << 0x25 << 1 << -1;
        QTest::newRow("Ctrl+Right") << 0x27 << 2 << 1;
        QTest::newRow("Alt+Left") << 0x25 << 4 << -1;
        // What presenter clickers send.
        QTest::newRow("PageUp") << 0x21 << 0 << -1;
        QTest::newRow("PageDown") << 0x22 << 0 << 1;
        QTest::newRow("Up") << 0x26 << 0 << 0;
        QTest::newRow("Down") << 0x28 << 0 << 0;
        QTest::newRow("Home") << 0x24 << 0 << 0;
        QTest::newRow("letter") << 0x51 << 0 << 0;
        QTest::newRow("Space") << 0x20 << 0 << 0;
    }

private slots:
    void keysWithNoRunActive_data() { keyCodeRows(); }
    void keysWithNoRunActive() {
        QFETCH(int, keyCode);
        QFETCH(int, shift);
        QFETCH(int, request);
        RecordedLesson l;
        const std::size_t strokes = l.window.surface.strokes.size();
        l.lesson.step = 0;  // as a run leaves it, so that a request of 1 shows too

        l.lesson.keyDown(static_cast<std::int16_t>(keyCode), static_cast<std::int16_t>(shift));

        QCOMPARE(l.lesson.step, request);
        QVERIFY(!l.window.isEnabled(StepButton::tugihe));
        QVERIFY(!l.window.isEnabled(StepButton::modoru));
        QCOMPARE(l.lesson.minute, 5);
        QCOMPARE(l.window.surface.strokes.size(), strokes);
        QCOMPARE(l.window.surface.clears, 1);
        QVERIFY(l.platform.pumps.empty());
    }

    void keysDuringAWait_data() { keyCodeRows(); }
    void keysDuringAWait() {
        QFETCH(int, keyCode);
        QFETCH(int, shift);
        QFETCH(int, request);
        RecordedLesson l;
        QString focusAtTheWait;
        const RequestSeen seen = requestAtMinute3(l, [&] {
            focusAtTheWait = QString::fromStdString(l.window.focused);
            l.lesson.keyDown(static_cast<std::int16_t>(keyCode), static_cast<std::int16_t>(shift));
        });

        QCOMPARE(focusAtTheWait, "Text5");
        compareRequestSeen(seen, request);
    }

    void stepButtonsDuringAWait_data() {
        QTest::addColumn<QString>("button");
        QTest::addColumn<int>("request");
        QTest::newRow("→") << "tugihe" << 1;
        QTest::newRow("←") << "modoru" << -1;
    }
    void stepButtonsDuringAWait() {
        QFETCH(QString, button);
        QFETCH(int, request);
        RecordedLesson l;
        bool clicked = false;
        const RequestSeen seen = requestAtMinute3(l, [&] { clicked = l.click(button.toStdString()); });

        QVERIFY(clicked);
        compareRequestSeen(seen, request);
    }

    // A step button that has the focus when it is pressed gets it back when the run waits
    // again (disabling it had moved the focus on), so a keyboard user goes on stepping with
    // it instead of ticking a check box.
    void focusComesBackToTheStepButton_data() {
        QTest::addColumn<QString>("button");
        QTest::addColumn<int>("request");
        QTest::newRow("→") << "tugihe" << 1;
        QTest::newRow("←") << "modoru" << -1;
    }
    void focusComesBackToTheStepButton() {
        QFETCH(QString, button);
        QFETCH(int, request);
        RecordedLesson l;
        const std::string name = button.toStdString();
        QStringList focusAtWaits;
        QString focusRightAfterThePress;
        int minuteAtTheEnd = -99;
        RecordedUser user(l);
        const auto press = [&] {
            focusAtWaits << QString::fromStdString(l.window.focused);
            l.click(name);
        };
        user.forward(5)
            .then([&] {
                l.window.focused = name;  // tabbed to it
                l.click(name);
                focusRightAfterThePress = QString::fromStdString(l.window.focused);
            })
            .then(press)
            .then(press)
            .then([&] {
                focusAtWaits << QString::fromStdString(l.window.focused);
                minuteAtTheEnd = l.lesson.minute;
            });
        l.click("a2");

        QCOMPARE(focusRightAfterThePress, QString());
        QCOMPARE(minuteAtTheEnd, 5 + 3 * request);
        QCOMPARE(focusAtWaits, QStringList(3, button));
        for (bool ticked : l.window.checked) QVERIFY(!ticked);
    }

    // A run started right after a step takes the focus to Text5 and keeps it there.
    void nextRunForgetsTheStepButton() {
        RecordedLesson l;
        QString focusAtFirstWait;
        RecordedUser user(l);
        user.then([&] {
                l.window.focused = "tugihe";
                l.click("tugihe");
                l.click("b2");
            })
            .then([&] { focusAtFirstWait = QString::fromStdString(l.window.focused); });
        l.click("a2");
        QCOMPARE(focusAtFirstWait, "Text5");
    }

    void laterRequestOverwritesEarlier() {
        RecordedLesson l;
        const RequestSeen seen = requestAtMinute3(l, [&] {
            l.click("tugihe");
            l.pressLeft();
        });

        QCOMPARE(seen.step, -1);
        QVERIFY(!seen.tugiheEnabled);
        QVERIFY(!seen.modoruEnabled);
        QCOMPARE(seen.minuteOfNextWait, 2);  // one step back; the forward request is gone
    }

    void leftBeforeARunIsForgottenByItsReset() {
        RecordedLesson l;
        l.pressLeft();
        QCOMPARE(l.lesson.step, -1);
        RecordedUser user(l);  // no moves: the lesson ends at the first wait

        l.click("a2");

        // Minute 0 was processed going forward: its dot is drawn, not erased.
        QCOMPARE(l.window.surface.pixel(70, 100), foreground);
        QCOMPARE(l.lesson.minute, 0);
    }

    void leftDuringAnAutomaticRunIsLost() {
        RecordedLesson l;
        l.window.speed = u"10";
        l.platform.at([&] { return l.lesson.minute == 40; }, [&] { l.pressLeft(); });

        l.click("a1");

        QVERIFY(l.platform.allActionsDone());
        QCOMPARE(l.lesson.minute, 81);
        QCOMPARE(l.lesson.step, -1);
        QVERIFY(!l.window.isEnabled(StepButton::modoru));
        QVERIFY(l.window.surface.segmentIs({70, 100}, {710, 420}, foreground));
    }
};

QTEST_APPLESS_MAIN(SteppingTest)
#include "test_stepping.moc"
