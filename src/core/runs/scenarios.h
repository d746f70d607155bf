// The ten runs as data. Each run is a row: its button, whether the clock or the user paces
// it, its phases (minute range and the ordered updates of each minute), the left end of its
// position lines and the lower end of its time line. One automatic and one manual loop
// (automatic.cpp, manual.cpp) play every row.
#pragma once

#include "core/motion/travellers.h"
#include "core/seam/lesson_window.h"

#include <cstdint>
#include <limits>
#include <span>
#include <string>
#include <vector>

namespace lesson {

enum class Pace { Automatic, Manual };

enum class Update {
    MinuteDisplay,  // Text1
    Plot,           // the traveller's point and its segment from the previous point
    Topmost,        // the topmost Y rule with the traveller's Y
    PositionLine,
    PositionLabel,
    WaitingLabel,   // B waiting at 4000 m
    TimeLine,
    TimeLabel,
};


// The minutes in which an update is made (inclusive); by default every minute.
struct Minutes {
    std::int16_t from = std::numeric_limits<std::int16_t>::min();
    std::int16_t to = std::numeric_limits<std::int16_t>::max();
    bool contains(std::int16_t t) const { return from <= t && t <= to; }
};

// One update row of a minute: what is updated, for which traveller, in which label, when.
struct MinuteUpdate {
    Update what;
    Traveller who = Traveller::A;
    TextBox box = TextBox::Text3;  // Text3 the first traveller's position label, Text4 the second's
    Minutes when = {};
};

struct Phase {
    std::int16_t first, last;  // the minutes of the loop
    std::vector<MinuteUpdate> updates;  // the updates of one minute, in order
    // The travellers whose previous point starts afresh when the phase begins.
    std::vector<Traveller> plotted() const;
};

struct Scenario {
    const char* button;
    Pace pace;
    std::vector<Phase> phases;
    std::int16_t positionLineFrom;  // X of the position lines' left end
    std::int16_t timeLineTo;        // Y of the time line's lower end
};

std::span<const Scenario> scenarios();

// The run of a traveller alone, played by the clock: the minutes it plots are its own.
const Scenario& aloneRun(Traveller who);

// The traveller's name, 「Ａさん」, 「Ｂさん」 or 「バス」: the caption of its run's button,
// without the blank that spreads 「バ　ス」 over the button. Spoken and printed alike.
const std::u16string& travellerName(Traveller who);

}  // namespace lesson
