/*
 * Writes one minute's state to the window: the travellers' points become lines and labels, and the
 * minute becomes Text1, the time line and its label. The caller gathers the topmost Y over the
 * plotted travellers before it places the time line.
 */
#include "core/motion/indicators.h"

#include "core/basic/conversions.h"

namespace lesson {

LineName positionLineOf(Traveller who) {
    switch (who) {
    case Traveller::A: return LineName::Line4;
    case Traveller::B: return LineName::Line3;
    case Traveller::Bus: break;
    }
    return LineName::Line5;
}

void showMinute(LessonWindow& window, std::int16_t t) { window.setText(TextBox::Text1, numberText16(t)); }

void placePositionLine(LessonWindow& window, Traveller who, const TravellerPoint& p, std::int16_t leftEnd) {
    if (!window.isChecked(CheckBox::iti)) return;
    window.setLine(positionLineOf(who), leftEnd, p.y, p.x, p.y);
}

void placePositionLabel(LessonWindow& window, TextBox label, const TravellerPoint& p) {
    if (!window.isChecked(CheckBox::atai2)) return;
    window.setText(label, numberText16(p.value));
    // The label's top lies 15 above the point, so a point at Y 100 puts it at 85.
    window.setTop(label, i16(p.y - 15));
    window.setLeft(label, 0);
}

void placeWaitingLabel(LessonWindow& window, TextBox label) {
    if (!window.isChecked(CheckBox::atai2)) return;
    window.setText(label, numberText16(4000));
    // Matches placePositionLabel() for a point at 4000 m: Y 100 less 15.
    window.setTop(label, 85);
    window.setLeft(label, 0);
}

// Y grows downwards, so the smallest is the highest point. An empty value takes the first Y it is
// given.
void applyTopmostRule(std::optional<std::int16_t>& topmost, std::int16_t y) {
    if (!topmost || y < *topmost) topmost = y;
}

void placeTimeLine(LessonWindow& window, std::int16_t t, std::int16_t topmost, std::int16_t lowerEnd) {
    if (!window.isChecked(CheckBox::jikan)) return;
    const std::int16_t x = minuteX(t);
    window.setLine(LineName::Line6, x, topmost, x, lowerEnd);
}

void placeTimeLabel(LessonWindow& window, std::int16_t t) {
    if (!window.isChecked(CheckBox::atai)) return;
    window.setText(TextBox::Text2, numberText16(t));
    window.setTop(TextBox::Text2, 424);
    window.setLeft(TextBox::Text2, i16(minuteX(t) - 25));
}

}  // namespace lesson
