// Thousands of seeded random actions on the lesson, as a restless class would make them: run
// buttons clicked inside runs, steps, key codes, check boxes and hostile display-speed texts,
// all through the lesson's click entry and key handler. After every action and at every pump
// the session checks what must always hold.
#include "core/form/layout.h"
#include "support/hostile_input.h"
#include "support/recording_window.h"

#include <QTest>

#include <memory>
#include <random>

using namespace lesson;
using namespace lesson::testing;

namespace {

constexpr int maxDepth = 3;  // runs nested in one another, the outermost included

// Key codes that must make no request but PageUp's (Windows' codes): Up, Down, Home, End,
// PageUp, Tab, Escape, A, 5, F1, Backspace, Delete, Shift.
const std::vector<std::int16_t>& otherKeyCodes() {
    static const std::vector<std::int16_t> codes = {0x26, 0x28, 0x24, 0x23, 0x21, 0x09, 0x1B,
                                                    0x41, 0x35, 0x70, 0x08, 0x2E, 0x10};
    return codes;
}

class RandomSession {
public:
    RandomSession(unsigned seed, int actions) : rng_(seed), actionsLeft_(actions) { openWindow(); }

    // Plays every action; returns the first broken rule, or an empty string.
    QString play() {
        while (actionsLeft_ > 0 && failure_.isEmpty()) {
            act();
            if (endedByUser_) {
                checkCleanEnd();
                if (!failure_.isEmpty()) break;
                ++windowsEnded_;
                openWindow();
            } else {
                checkIdle();
            }
        }
        return failure_;
    }

    int windowsEnded() const { return windowsEnded_; }
    int deepestNesting() const { return deepest_; }
    std::pair<int, int> minuteSpan() const { return {lowest_, highest_}; }

private:
    void openWindow() {
        fixture_ = std::make_unique<RecordedLesson>();
        endedByUser_ = false;
        fixture_->platform.everyPump = [this] { onPump(); };
    }

    Lesson& lesson() { return fixture_->lesson; }
    RecordingWindow& window() { return fixture_->window; }

    int roll(int n) { return static_cast<int>(rng_() % static_cast<unsigned>(n)); }

    void note(const QString& what) {
        recent_.push_back(what);
        if (recent_.size() > 12) recent_.pop_front();
    }

    void fail(const QString& why) {
        if (!failure_.isEmpty()) return;
        failure_ = why + QString(" (minute %1, depth %2, %3 actions left; last: %4)")
                             .arg(lesson().minute).arg(depth_).arg(actionsLeft_).arg(recent_.join(", "));
        lesson().end();  // unwinds every run at once
    }

    void clickRun(const char* button) {
        note(QString("run ") + button);
        ++depth_;
        deepest_ = std::max(deepest_, depth_);
        fixture_->click(button);
        --depth_;
    }

    void act() {
        --actionsLeft_;
        if (roll(1000) == 0) {
            endedByUser_ = true;
            endPumps_ = fixture_->platform.pumps.size();
            note("end");
            fixture_->click("end");
            return;
        }
        const char* const runs[] = {"a1", "b1", "bus1", "ab1", "abus1", "a2", "b2", "bus2", "ab2", "abus2"};
        const CheckBox boxes[] = {CheckBox::iti, CheckBox::atai2, CheckBox::jikan, CheckBox::atai};
        const int choice = roll(100);
        if (choice < 9) {
            if (depth_ < maxDepth) clickRun(runs[roll(10)]);
            else act();  // as deep as runs may nest: something else instead
        } else if (choice < 12) {
            note("reset");
            fixture_->click("syoki");
        } else if (choice < 22) {
            note("click forward");
            fixture_->click("tugihe");
        } else if (choice < 30) {
            note("click back");
            fixture_->click("modoru");
        } else if (choice < 62) {
            const bool forward = roll(10) < 6;
            const auto shift = static_cast<std::int16_t>(roll(8));
            note(QString(forward ? "Right" : "Left") + " key " + QString::number(shift, 16));
            lesson().keyDown(forward ? 0x27 : 0x25, shift);
        } else if (choice < 72) {
            const std::int16_t code = otherKeyCodes()[roll(static_cast<int>(otherKeyCodes().size()))];
            note("key " + QString::number(code, 16));
            lesson().keyDown(code, static_cast<std::int16_t>(roll(8)));
        } else if (choice < 84) {
            const CheckBox box = boxes[roll(4)];
            note(QString("toggle ") + layout::name(box));
            window().setChecked(box, !window().isChecked(box));
        } else {
            const QString& text = hostileTexts()[roll(static_cast<int>(hostileTexts().size()))];
            note("speed \"" + printable(text) + "\"");
            window().speed = text.toStdU16String();
        }
    }

    // Inside a run's wait: the innermost run pumps, so the pumps on the stack count the runs.
    void onPump() {
        ++pumpFrames_;
        checkAtPump();
        if (failure_.isEmpty()) {
            if (actionsLeft_ > 0)
                act();
            else if (fixture_->manualRunWaits())
                fixture_->pressRight();  // out of actions: let every run go to its end
        }
        --pumpFrames_;
    }

    void checkAtPump() {
        Lesson& l = lesson();
        seeMinute(l.minute);
        if (endedByUser_) return fail("a run pumped events after the end");
        if (pumpFrames_ != depth_) return fail(QString("%1 pumps on the stack").arg(pumpFrames_));
        if (window().surface.drawWidth() != 5) return fail(QString("pen width %1 in a run").arg(window().surface.drawWidth()));
        // A run ending below or above its range leaves minute one step out; each run further
        // out that ends from there adds one step more. Runs can nest maxDepth deep, so with
        // `depth` runs still active the runs that have ended inside them moved it at most
        // maxDepth - depth steps beyond 0..80.
        const int slack = maxDepth - depth_;
        if (l.minute < -slack || l.minute > 80 + slack) return fail("minute out of bounds");
        // Each pump of a manual wait (the pumps that block until an event) begins with no
        // request and both step buttons enabled.
        if (fixture_->platform.pumps.back() == -1 && !fixture_->manualRunWaits())
            return fail("a manual run waits without both step buttons enabled");
        if (l.ended() || fixture_->platform.quits != 0) return fail("the lesson ended by itself");
    }

    void checkIdle() {
        Lesson& l = lesson();
        seeMinute(l.minute);
        if (depth_ != 0 || pumpFrames_ != 0) return fail("a run is still active after its click returned");
        if (window().isEnabled(StepButton::tugihe) || window().isEnabled(StepButton::modoru))
            return fail("a step button is enabled with no run active");
        if (l.minute < -maxDepth || l.minute > 80 + maxDepth) return fail("minute out of bounds");
        if (l.ended() || fixture_->platform.quits != 0) return fail("the lesson ended by itself");
    }

    void seeMinute(int minute) {
        lowest_ = std::min(lowest_, minute);
        highest_ = std::max(highest_, minute);
    }

    void checkCleanEnd() {
        if (!lesson().ended()) return fail("the lesson goes on after the end");
        if (fixture_->platform.quits != 1) return fail("quit was not asked exactly once");
        if (fixture_->platform.pumps.size() != endPumps_) return fail("events were pumped after the end");
    }

    std::mt19937 rng_;
    int actionsLeft_;
    std::unique_ptr<RecordedLesson> fixture_;
    bool endedByUser_ = false;
    std::size_t endPumps_ = 0;
    int depth_ = 0;       // runs we started whose click has not returned
    int pumpFrames_ = 0;  // pumps on the stack
    int deepest_ = 0;
    int windowsEnded_ = 0;  // lessons ended by the user
    int lowest_ = 0, highest_ = 0;
    QStringList recent_;
    QString failure_;
};

}  // namespace

class RandomUseTest : public QObject {
    Q_OBJECT
private slots:
    void randomSession_data() {
        QTest::addColumn<unsigned>("seed");
        QTest::addColumn<int>("actions");
        for (unsigned seed : {1u, 2u, 3u, 20240611u, 4000080u})
            QTest::newRow(qPrintable(QString("seed %1").arg(seed))) << seed << 2000;
    }
    void randomSession() {
        QFETCH(unsigned, seed);
        QFETCH(int, actions);
        RandomSession session(seed, actions);
        const QString failure = session.play();
        if (!failure.isEmpty()) QFAIL(qPrintable(failure));
        const auto [lowest, highest] = session.minuteSpan();
        qInfo("seed %u: %d actions, nested %d runs deep, minute %d..%d, %d lessons ended by the user", seed,
              actions, session.deepestNesting(), lowest, highest, session.windowsEnded());
    }
};

QTEST_APPLESS_MAIN(RandomUseTest)
#include "test_random_use.moc"
