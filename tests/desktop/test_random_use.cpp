// Thousands of seeded random actions, as a restless class would make them: run buttons
// clicked inside runs, steps, keys, check boxes and hostile display-speed texts. After every
// action and at every pump the session checks what must always hold. Here every action goes
// through Qt, as the user's (mouse clicks, keys with modifiers, Tab, closing the window); the
// same session on the lesson alone is tests/core/test_random_use.cpp.
#include "support/hostile_input.h"
#include "support/lesson_fixture.h"
#include "support/test_main.h"

#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>

#include <memory>
#include <random>

using namespace lesson::testing;

namespace {

constexpr int maxDepth = 3;  // runs nested in one another, the outermost included

const std::vector<Qt::Key>& otherKeys() {
    // Keys that must make no request. Space, Return and Enter are left out: on a focused run
    // button they would start a run behind the depth count.
    static const std::vector<Qt::Key> keys = {
        Qt::Key_Up, Qt::Key_Down, Qt::Key_Home, Qt::Key_End, Qt::Key_PageUp, Qt::Key_Tab, Qt::Key_Backtab,
        Qt::Key_Escape, Qt::Key_A, Qt::Key_5, Qt::Key_Percent,
        Qt::Key_Apostrophe, Qt::Key_F1, Qt::Key_Backspace, Qt::Key_Delete, Qt::Key_Shift,
    };
    return keys;
}

const Qt::KeyboardModifiers modifierChoices[] = {
    Qt::NoModifier,    Qt::ShiftModifier,  Qt::ControlModifier, Qt::AltModifier,
    Qt::MetaModifier,  Qt::KeypadModifier, Qt::ShiftModifier | Qt::ControlModifier,
};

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
        fixture_ = std::make_unique<LessonFixture>();
        endedByUser_ = false;
        fixture_->platform.everyPump = [this] { onPump(); };
    }

    lesson::Form1& form() { return fixture_->form; }

    int roll(int n) { return static_cast<int>(rng_() % static_cast<unsigned>(n)); }

    void note(const QString& what) {
        recent_.push_back(what);
        if (recent_.size() > 12) recent_.pop_front();
    }

    void fail(const QString& why) {
        if (!failure_.isEmpty()) return;
        failure_ = why + QString(" (minute %1, depth %2, %3 actions left; last: %4)")
                             .arg(form().lesson().minute).arg(depth_).arg(actionsLeft_).arg(recent_.join(", "));
        form().endProgram();  // unwinds every run at once
    }

    void clickRun(QPushButton* button) {
        note("run " + button->objectName());
        ++depth_;
        deepest_ = std::max(deepest_, depth_);
        LessonFixture::click(button);
        --depth_;
    }

    void act() {
        --actionsLeft_;
        lesson::Form1& f = form();
        if (roll(1000) == 0) {
            endedByUser_ = true;
            endPumps_ = fixture_->platform.pumps.size();
            if (roll(2) == 0) {
                note("end");
                LessonFixture::click(f.ui().end);
            } else {
                note("close");
                f.close();
            }
            return;
        }
        QPushButton* const runs[] = {f.ui().a1, f.ui().b1, f.ui().bus1, f.ui().ab1, f.ui().abus1, f.ui().a2, f.ui().b2, f.ui().bus2, f.ui().ab2, f.ui().abus2};
        QCheckBox* const boxes[] = {f.ui().iti, f.ui().atai2, f.ui().jikan, f.ui().atai};
        const int choice = roll(100);
        if (choice < 9) {
            if (depth_ < maxDepth) clickRun(runs[roll(10)]);
            else act();  // as deep as runs may nest: something else instead
        } else if (choice < 12) {
            note("reset");
            LessonFixture::click(f.ui().syoki);
        } else if (choice < 22) {
            note("click forward");
            LessonFixture::click(f.ui().tugihe);
        } else if (choice < 30) {
            note("click back");
            LessonFixture::click(f.ui().modoru);
        } else if (choice < 62) {
            const bool forward = roll(10) < 6;
            const Qt::KeyboardModifiers modifiers = modifierChoices[roll(std::size(modifierChoices))];
            note(QString(forward ? "Right" : "Left") + " key " + QString::number(modifiers.toInt(), 16));
            fixture_->press(forward ? Qt::Key_Right : Qt::Key_Left, modifiers);
        } else if (choice < 72) {
            const Qt::Key key = otherKeys()[roll(static_cast<int>(otherKeys().size()))];
            note("key " + QString::number(key, 16));
            fixture_->press(key, modifierChoices[roll(std::size(modifierChoices))]);
        } else if (choice < 84) {
            QCheckBox* box = boxes[roll(4)];
            note("toggle " + box->objectName());
            LessonFixture::click(box);
        } else {
            const QString& text = hostileTexts()[roll(static_cast<int>(hostileTexts().size()))];
            note("speed \"" + printable(text) + "\"");
            fixture_->setSpeed(text);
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
                fixture_->press(Qt::Key_Right);  // out of actions: let every run go to its end
        }
        --pumpFrames_;
    }

    void checkAtPump() {
        lesson::Form1& f = form();
        seeMinute(f.lesson().minute);
        if (endedByUser_) return fail("a run pumped events after the end");
        if (pumpFrames_ != depth_) return fail(QString("%1 pumps on the stack").arg(pumpFrames_));
        if (f.ui().gamen->drawWidth() != 5) return fail(QString("pen width %1 in a run").arg(f.ui().gamen->drawWidth()));
        // A run ending below or above its range leaves minute one step out; each run further
        // out that ends from there adds one step more. Runs can nest maxDepth deep, so with
        // `depth` runs still active the runs that have ended inside them moved it at most
        // maxDepth - depth steps beyond 0..80.
        const int slack = maxDepth - depth_;
        if (f.lesson().minute < -slack || f.lesson().minute > 80 + slack) return fail("minute out of bounds");
        // Each pump of a manual wait (the pumps that block until an event) begins with no
        // request and both step buttons enabled.
        if (fixture_->platform.pumps.back() == -1 && !fixture_->manualRunWaits())
            return fail("a manual run waits without both step buttons enabled");
        if (f.ended() || !f.isVisible()) return fail("the window went away by itself");
    }

    void checkIdle() {
        lesson::Form1& f = form();
        seeMinute(f.lesson().minute);
        if (depth_ != 0 || pumpFrames_ != 0) return fail("a run is still active after its click returned");
        if (f.ui().tugihe->isEnabled() || f.ui().modoru->isEnabled()) return fail("a step button is enabled with no run active");
        if (f.lesson().minute < -maxDepth || f.lesson().minute > 80 + maxDepth) return fail("minute out of bounds");
        if (f.ended() || !f.isVisible()) return fail("the window went away by itself");
    }

    void seeMinute(int minute) {
        lowest_ = std::min(lowest_, minute);
        highest_ = std::max(highest_, minute);
    }

    void checkCleanEnd() {
        lesson::Form1& f = form();
        if (!f.ended() || f.isVisible()) return fail("the window is still there after the end");
        if (fixture_->platform.quits != 1) return fail("quit was not asked exactly once");
        if (fixture_->platform.pumps.size() != endPumps_) return fail("events were pumped after the end");
    }

    std::mt19937 rng_;
    int actionsLeft_;
    std::unique_ptr<LessonFixture> fixture_;
    bool endedByUser_ = false;
    std::size_t endPumps_ = 0;
    int depth_ = 0;       // runs we started whose click has not returned
    int pumpFrames_ = 0;  // pumps on the stack
    int deepest_ = 0;
    int windowsEnded_ = 0;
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
        qInfo("seed %u: %d actions, nested %d runs deep, minute %d..%d, %d windows ended by the user", seed,
              actions, session.deepestNesting(), lowest, highest, session.windowsEnded());
    }
};

int main(int argc, char** argv) { return lesson::testing::runTests<RandomUseTest>(argc, argv); }
#include "test_random_use.moc"
