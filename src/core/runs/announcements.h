// What assistive technology hears of the graph, in Japanese: one sentence for a minute of a
// run ("12分：Ａさん 3400 m、Ｂさん 3850 m"), the same numbers as the value boxes, and what the
// graph shows so far, for its description. Both front ends read these words; none of them
// is ever drawn.
#pragma once

#include "core/motion/travellers.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>

namespace lesson {

// Where a run last put a traveller: its position value, or B still waiting at 4000 m.
struct Whereabouts {
    std::int16_t metres;
    bool waiting = false;
};

// The travellers of one run, in the order A, B, the bus; those the run does not show are empty.
using RunWhereabouts = std::array<std::optional<Whereabouts>, 3>;

// "12分：Ａさん 3400 m、Ｂさん 3850 m"
std::u16string minuteAnnouncement(std::int16_t minute, const RunWhereabouts& travellers);
// The last minute's sentence, then that the run is over.
std::u16string runEndedAnnouncement(std::int16_t minute, const RunWhereabouts& travellers);

// Each traveller's line on gamen since gamen was last cleared: from the minute and distance
// it began at to those it reaches now (a step back shortens it).
class DrawnLines {
public:
    void clear() { lines_ = {}; }
    void drawnTo(Traveller who, std::int16_t minute, std::int16_t metres);
    void erasedBackTo(Traveller who, std::int16_t minute, std::int16_t metres);
    // gamen's description: what the axes are, then what is drawn.
    std::u16string graphDescription() const;

private:
    struct End {
        std::int16_t minute, metres;
    };
    struct Line {
        End from, to;
    };
    std::array<std::optional<Line>, 3> lines_{};
};

}  // namespace lesson
