// One minute of a run: the updates of its scenario row, made in order.
#pragma once

#include "core/motion/travellers.h"
#include "core/runs/announcements.h"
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
    // What the run last showed of each traveller, and the lesson's count of announcements
    // after its own latest one.
    RunWhereabouts whereabouts{};
    std::int16_t processedMinute = 0;
    std::optional<std::uint32_t> heardAfter;
    std::int64_t pausedSinceHeard = 0;  // milliseconds of display speed since the run last spoke

    // The run has not spoken yet, or another one has since it last did.
    bool othersSpokeLast(const Lesson& lesson) const;

    void beginPhase(const Phase& phase);
};

// Tells the minute that the run has just processed.
void announceMinute(Lesson& lesson, RunState& state);
// Tells that the run is over, unless a run nested in it has spoken since this one last did:
// the nested one's words describe the graph, this one's would not.
void announceRunEnded(Lesson& lesson, RunState& state);

// Makes the updates of `phase` for lesson.minute. Segments: an automatic run always draws in
// the foreground colour; a manual one draws when step is 1 and erases when it is -1.
void processMinute(Lesson& lesson, const Scenario& scenario, const Phase& phase, RunState& state);

}  // namespace lesson
