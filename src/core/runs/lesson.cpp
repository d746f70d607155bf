#include "core/runs/lesson.h"

#include "core/seam/conversions.h"
#include "core/runs/run.h"
#include "core/runs/scenarios.h"

namespace lesson {

void Lesson::load() {
    window_.setText(TextBox::Text1, u"0");
    reset();
}

void Lesson::run(const Scenario& scenario) {
    // A click still queued behind `end` in the same pump must not start drawing again.
    if (ended_) return;
    if (scenario.pace == Pace::Automatic)
        playAutomatically(*this, scenario);
    else
        playManually(*this, scenario);
}

void Lesson::end() {
    if (ended_) return;
    ended_ = true;
    platform_.quit();
}

void Lesson::tugiheClick() {
    step = 1;
    enableStepButton(StepButton::tugihe, false);
}

void Lesson::modoruClick() {
    step = -1;
    enableStepButton(StepButton::modoru, false);
}

bool Lesson::click(std::string_view control) {
    if (control == "end") {
        end();
    } else if (control == "syoki") {
        reset();
    } else if (control == "tugihe") {
        tugiheClick();
    } else if (control == "modoru") {
        modoruClick();
    } else {
        for (const Scenario& scenario : scenarios()) {
            if (control == scenario.button) {
                run(scenario);
                return true;
            }
        }
        return false;
    }
    return true;
}

void Lesson::enableStepButton(StepButton button, bool enabled) {
    if (!enabled && window_.hasFocus(button)) stepFocus_ = button;
    window_.setEnabled(button, enabled);
    if (enabled && stepFocus_ == button) {
        window_.focus(button);
        stepFocus_.reset();
    }
}

void Lesson::focusText5() {
    stepFocus_.reset();
    window_.focusText5();
}

void Lesson::keyDown(std::int16_t keyCode, std::int16_t /*shift: not looked at*/) {
    // The arrow keys' codes are those of "%" and "'"; the handler compares characters.
    if (keyCodeCharacter(keyCode) == u'%') modoruClick();
    if (keyCodeCharacter(keyCode) == u'\'') tugiheClick();
}

}  // namespace lesson
