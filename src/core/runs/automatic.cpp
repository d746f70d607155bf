// The automatic loop: one scenario row played minute by minute, paced by Lesson::pause at the
// display speed of Combo1.
#include "core/runs/lesson.h"
#include "core/runs/minute.h"
#include "core/runs/run.h"

#include <algorithm>

namespace lesson {

namespace {

// Minutes of the run still to come after `minute` of the phase at `phase`.
std::int64_t minutesAfter(const Scenario& scenario, std::size_t phase, std::int16_t minute) {
    std::int64_t left = scenario.phases[phase].last - minute;
    for (std::size_t later = phase + 1; later < scenario.phases.size(); ++later)
        left += scenario.phases[later].last - scenario.phases[later].first + 1;
    return left;
}

}  // namespace

void playAutomatically(Lesson& lesson, const Scenario& scenario) {
    lesson.reset();
    lesson.focusText5(Pace::Automatic);
    RunState state;
    for (std::size_t p = 0; p < scenario.phases.size(); ++p) {
        const Phase& phase = scenario.phases[p];
        state.beginPhase(phase);
        lesson.minute = phase.first;
        // A nested handler may move `minute`; the loop goes on from whatever it left.
        while (lesson.minute <= phase.last) {
            processMinute(lesson, scenario, phase, state);
            const std::int32_t speed = lesson.displaySpeed();
            // Speech keeps pace with the graph: a sentence only when the last one has been
            // heard, and none that would still be heard when the run's end is due.
            const std::int64_t after = minutesAfter(scenario, p, lesson.minute);
            if (after == 0)
                announceLastMinute(lesson, state);
            else
                announceMinuteIfHeard(lesson, state, after * std::max(0, speed));
            lesson.pause(speed);
            if (lesson.ended()) return;
            ++lesson.minute;
        }
    }
    announceRunEnded(lesson, state);
}

}  // namespace lesson
