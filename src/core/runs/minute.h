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
    // What the run last showed of each traveller, the lesson's count of announcements after
    // its own latest one, and whether that one told the run's end.
    RunWhereabouts whereabouts{};
    std::int16_t processedMinute = 0;
    std::optional<std::uint32_t> heardAfter;
    bool endTold = false;

    // The run has not spoken yet, or another one has since it last did.
    bool othersSpokeLast(const Lesson& lesson) const;

    void beginPhase(const Phase& phase);
};

// A manual run: tells the minute that it has just processed.
void announceMinute(Lesson& lesson, RunState& state);
// An automatic run: tells the minute just processed if the voice is free, shortened to the
// minute alone, or not at all, so that it has been heard by the time the run's end is due:
// `toLastMinuteMs` from now, at the display speed.
void announceMinuteIfHeard(Lesson& lesson, RunState& state, std::int64_t toLastMinuteMs);
// An automatic run at its last minute: that minute and the run's end in one sentence, at
// once, as the graph is complete (the last wait may be long).
void announceLastMinute(Lesson& lesson, RunState& state);
// Tells that the run is over, unless it has just done so or a run nested in it has spoken
// since this one last did: the nested one's words describe the graph, this one's would not.
// The run's last minute has just been heard: the end is said alone.
void announceRunEnded(Lesson& lesson, RunState& state);

// Makes the updates of `phase` for lesson.minute. Segments: an automatic run always draws in
// the foreground colour; a manual one draws when step is 1 and erases when it is -1.
void processMinute(Lesson& lesson, const Scenario& scenario, const Phase& phase, RunState& state);

}  // namespace lesson
