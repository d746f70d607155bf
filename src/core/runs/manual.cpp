// The manual runs: one minute forward or back on each step request.
#include "core/runs/lesson.h"
#include "core/runs/minute.h"
#include "core/runs/run.h"

namespace lesson {

void playManually(Lesson& lesson, const Scenario& scenario) {
    const Phase& phase = scenario.phases.front();
    lesson.reset();
    lesson.focusText5(Pace::Manual);
    RunState state;
    state.beginPhase(phase);
    lesson.minute = phase.first;
    while (phase.first <= lesson.minute && lesson.minute <= phase.last) {
        processMinute(lesson, scenario, phase, state);
        announceMinute(lesson, state);
        lesson.step = 0;
        lesson.enableStepButton(StepButton::tugihe, true);
        lesson.enableStepButton(StepButton::modoru, true);
        // No time-out: only a step request (or the end of the program) ends the wait.
        while (lesson.step == 0 && !lesson.ended()) {
            if (lesson.takePreparedStep())
                lesson.tugiheClick();
            else
                lesson.platform().doEvents(-1);
        }
        if (lesson.ended()) return;
        lesson.minute = static_cast<std::int16_t>(lesson.minute + lesson.step);
    }
    lesson.enableStepButton(StepButton::tugihe, false);
    lesson.enableStepButton(StepButton::modoru, false);
    announceRunEnded(lesson, state);
}

}  // namespace lesson
