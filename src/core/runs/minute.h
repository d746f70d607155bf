// One minute of a run: the updates of its scenario row, made in order.
#pragma once

#include "core/motion/travellers.h"
#include "core/runs/scenarios.h"

#include <array>
#include <optional>

namespace lesson {

class Lesson;

// What a running handler keeps to itself: each traveller's previous point, its point of the
// current minute and the topmost Y. A nested run has its own, so it never touches these.
struct RunState {
    std::array<Point, 3> previous{};
    std::array<std::optional<TravellerPoint>, 3> current{};
    std::optional<std::int16_t> topmost;

    void beginPhase(const Phase& phase);
};

// Makes the updates of `phase` for lesson.minute. Segments: an automatic run always draws in
// the foreground colour; a manual one draws when step is 1 and erases when it is -1.
void processMinute(Lesson& lesson, const Scenario& scenario, const Phase& phase, RunState& state);

}  // namespace lesson
