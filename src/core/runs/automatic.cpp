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

// A screen reader cannot follow a sentence for every minute: about one a second of the
// display speed's waits, and one after a nested run has spoken.
constexpr std::int64_t quietAfterAnnouncementMs = 1000;

}  // namespace

void playAutomatically(Lesson& lesson, const Scenario& scenario) {
    lesson.reset();
    lesson.focusText5();
    RunState state;
    for (const Phase& phase : scenario.phases) {
        state.beginPhase(phase);
        lesson.minute = phase.first;
        // A nested handler may move `minute`; the loop goes on from whatever it left.
        while (lesson.minute <= phase.last) {
            processMinute(lesson, scenario, phase, state);
            if (state.othersSpokeLast(lesson) || state.pausedSinceHeard >= quietAfterAnnouncementMs)
                announceMinute(lesson, state);
            const std::int32_t speed = lesson.displaySpeed();
            state.pausedSinceHeard += std::max(0, speed);
            lesson.pause(speed);
            if (lesson.ended()) return;
            ++lesson.minute;
        }
    }
    announceRunEnded(lesson, state);
}

}  // namespace lesson
