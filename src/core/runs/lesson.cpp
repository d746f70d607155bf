#include "core/runs/lesson.h"

#include "core/form/layout.h"
#include "core/basic/conversions.h"
#include "core/runs/run.h"
#include "core/runs/scenarios.h"
#include "core/runs/start_options.h"

#include <algorithm>
#include <string>
#include <utility>

namespace lesson {

namespace {

constexpr std::int16_t pageUpKeyCode = 0x21;
constexpr std::int16_t pageDownKeyCode = 0x22;

}  // namespace

std::u16string Lesson::nestingLimitNotice() {
    std::u16string limit;
    for (char digit : std::to_string(kMaxNestedRuns)) limit += static_cast<char16_t>(digit);
    return u"実行ボタンの押し重ねが上限（" + limit + u" 段）に達しました。" +
           u"今の実行が進んで終わるまで、実行ボタンは働きません。";
}

void Lesson::load() {
    window_.setText(TextBox::Text1, u"0");
    reset();
}

void Lesson::run(const Scenario& scenario) {
    // A click still queued behind `end` in the same pump must not start drawing again.
    if (ended_) return;
    if (nestedRuns_ >= kMaxNestedRuns) {
        if (!toldTooDeep_) window_.notify(nestingLimitNotice());
        toldTooDeep_ = true;
        return;
    }
    ++nestedRuns_;
    // A run button is pressed by a key for a pupil who listens, and a key stops the voice.
    voice_.interrupted();
    const Scenario* outer = std::exchange(running_, &scenario);
    if (scenario.pace == Pace::Automatic)
        playAutomatically(*this, scenario);
    else
        playManually(*this, scenario);
    running_ = outer;
    --nestedRuns_;
    toldTooDeep_ = false;
}

void Lesson::prepare(const StartOptions& options, std::function<void()> prepared) {
    if (options.speed) window_.setCombo1Text(numberText16(*options.speed).substr(1));  // no leading blank
    if (options.show)
        for (CheckBox box : {CheckBox::iti, CheckBox::atai2, CheckBox::jikan, CheckBox::atai})
            window_.setChecked(box, (*options.show)[static_cast<std::size_t>(box)]);
    // Stored before run(), because a manual run calls takePreparedStep from its wait, long before
    // run() returns.
    prepared_ = std::move(prepared);
    if (options.run) {
        // The manual rows start at minute 0, so the minute equals the number of forward steps: 12
        // means twelve steps.
        preparedSteps_ = options.run->pace == Pace::Manual ? options.minute.value_or(0) : 0;
        run(*options.run);
    }
    takePreparedStep();  // no run, or an automatic one that has ended: the scene stands now
}

// With 12 steps due, the calls at minutes 0 to 11 return true and the one at minute 12 reports the
// scene ready.
bool Lesson::takePreparedStep() {
    if (preparedSteps_ > 0) {
        --preparedSteps_;
        return true;
    }
    // The member is emptied before the call, so one prepare reports at most once, even if the
    // callback leads back here.
    if (prepared_ && !ended_) std::exchange(prepared_, nullptr)();
    return false;
}

std::string Lesson::sceneFragment() const {
    std::array<bool, 4> ticked{};
    for (CheckBox box : {CheckBox::iti, CheckBox::atai2, CheckBox::jikan, CheckBox::atai})
        ticked[static_cast<std::size_t>(box)] = window_.isChecked(box);
    return fragmentOf(window_.combo1Text(), ticked, running_, minute);
}

void Lesson::end() {
    if (ended_) return;
    ended_ = true;
    platform_.quit();
}

void Lesson::pause(std::int32_t milliseconds) {
    const std::int32_t start = platform_.tickCount();
    std::int32_t last = start;
    // The test looks at the reading taken before the latest pump, as the original loop did;
    // between readings the pump blocks until an event or the deadline instead of spinning.
    while (!ended_ && elapsedMs(start, last) < milliseconds) {
        last = platform_.tickCount();
        const std::int64_t left = std::int64_t{milliseconds} - elapsedMs(start, last);
        platform_.doEvents(static_cast<int>(std::clamp<std::int64_t>(left, 0, milliseconds)));
    }
}

std::int32_t Lesson::displaySpeed() const { return nearestInt32(val(singleLine(window_.combo1Text()))); }

void Lesson::tugiheClick() {
    // Only the request is recorded; the manual loop moves the minute and enables both buttons
    // again once the new minute is shown.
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
        // A run button's click returns only after its run has ended or been refused.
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
    // Asked before the button is disabled, as a disabled control may lose the focus.
    if (!enabled && window_.hasFocus(button)) stepFocus_ = button;
    window_.setEnabled(button, enabled);
    if (enabled && stepFocus_ == button) {
        window_.focus(button);
        stepFocus_.reset();
    }
}

void Lesson::announce(const std::u16string& text, std::int32_t now) {
    voice_.said(text, now);
    window_.describeGraph(drawnLines_.graphDescription());
    window_.announce(text);
    ++announcements_;
}

void Lesson::announce(const std::u16string& text) {
    voice_.saidUntimed(text);
    window_.describeGraph(drawnLines_.graphDescription());
    window_.announce(text);
    ++announcements_;
}

void Lesson::focusText5(Pace pace) {
    stepFocus_.reset();
    window_.describeText5(pace == Pace::Manual ? layout::manualKeysHint : std::u16string_view{});
    window_.focusText5();
}

void Lesson::keyDown(std::int16_t keyCode, std::int16_t /*shift: not looked at*/) {
    // The arrow keys' codes are those of "%" and "'"; the handler compares characters.
    if (keyCodeCharacter(keyCode) == u'%') modoruClick();
    if (keyCodeCharacter(keyCode) == u'\'') tugiheClick();
    // Presenter clickers send PageUp and PageDown: they step like Left and Right.
    if (keyCode == pageUpKeyCode) modoruClick();
    if (keyCode == pageDownKeyCode) tugiheClick();
}

}  // namespace lesson
