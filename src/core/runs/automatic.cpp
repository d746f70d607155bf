// The automatic runs: paced by the clock at the display speed of Combo1.
#include "core/seam/conversions.h"
#include "core/runs/lesson.h"
#include "core/runs/minute.h"
#include "core/runs/run.h"

#include <algorithm>

namespace lesson {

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
