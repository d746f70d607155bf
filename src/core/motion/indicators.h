// The indicators that follow the travellers, one function per update. Each optional update
// reads its own check box at the moment it is made; an unchecked one leaves its control as
// it was (only reset parks the indicators).
#pragma once

#include "core/motion/travellers.h"
#include "core/seam/lesson_window.h"

#include <cstdint>
#include <optional>

namespace lesson {

// Each traveller's position line: Line4 for A, Line3 for B, Line5 for the bus.
LineName positionLineOf(Traveller who);

// Text1 shows the minute; always made.
void showMinute(LessonWindow& window, std::int16_t t);
// iti: the traveller's position line from X leftEnd to its point.
void placePositionLine(LessonWindow& window, Traveller who, const TravellerPoint& p, std::int16_t leftEnd);
// atai2: the position value at the left edge of gamen, at the height of the point.
void placePositionLabel(LessonWindow& window, TextBox label, const TravellerPoint& p);
// atai2: B waiting at 4000 m, where a position label at 4000 m stands.
void placeWaitingLabel(LessonWindow& window, TextBox label);
// The smallest Y among the travellers plotted in the minute so far.
void applyTopmostRule(std::optional<std::int16_t>& topmost, std::int16_t y);
// jikan: the time line at minute t, from the topmost Y down to lowerEnd.
void placeTimeLine(LessonWindow& window, std::int16_t t, std::int16_t topmost, std::int16_t lowerEnd);
// atai: the minute under the time axis.
void placeTimeLabel(LessonWindow& window, std::int16_t t);

}  // namespace lesson
