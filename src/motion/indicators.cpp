/*
 * Moves the indicator lines and value labels over the graph to follow a traveller's point and the
 * minute t. The place functions first look at their check box and, when it is off, return with the
 * control left as it was, neither moved nor hidden. Positions are form pixels, with y growing
 * downwards.
 */
#include "motion/indicators.h"

#include "platform/conversions.h"
#include "window/main_window.h"

#include <QCheckBox>
#include <QLineEdit>

namespace lesson {

namespace {

QString text(std::int32_t number) { return QString::fromStdString(numberText(number)); }
std::int16_t i16(int value) { return static_cast<std::int16_t>(value); }

// Top and Left in form pixels; the window shows them at its scale.
void setTop(Form1& form, QWidget& widget, int top) { form.moveTo(widget, {form.formPos(widget).x(), top}); }
void setLeft(Form1& form, QWidget& widget, int left) { form.moveTo(widget, {left, form.formPos(widget).y()}); }

}  // namespace

void showMinute(Form1& form, std::int16_t t) { form.Text1->setText(text(t)); }

void placePositionLine(Form1& form, Traveller who, const TravellerPoint& p, std::int16_t leftEnd) {
    if (!form.iti->isChecked()) return;
    LineControl& line = form.positionLine(who);
    line.setX1(leftEnd);
    line.setX2(p.x);
    line.setY1(p.y);
    line.setY2(p.y);
}

void placePositionLabel(Form1& form, QLineEdit& label, const TravellerPoint& p) {
    if (!form.atai2->isChecked()) return;
    label.setText(text(p.value));
    setTop(form, label, i16(p.y - 15));
    setLeft(form, label, 0);
}

void placeWaitingLabel(Form1& form, QLineEdit& label) {
    if (!form.atai2->isChecked()) return;
    label.setText(text(4000));
    // The top that placePositionLabel gives a point at y = 100 (100 - 15).
    setTop(form, label, 85);
    setLeft(form, label, 0);
}

// The caller's optional carries the smallest y across calls: empty takes the first y, then 120
// followed by 90 leaves 90, the higher place.
void applyTopmostRule(std::optional<std::int16_t>& topmost, std::int16_t y) {
    if (!topmost || y < *topmost) topmost = y;
}

void placeTimeLine(Form1& form, std::int16_t t, std::int16_t topmost, std::int16_t lowerEnd) {
    if (!form.jikan->isChecked()) return;
    const std::int16_t x = i16(8 * t + 70);
    form.Line6->setX1(x);
    form.Line6->setX2(x);
    form.Line6->setY1(topmost);
    form.Line6->setY2(lowerEnd);
}

void placeTimeLabel(Form1& form, std::int16_t t) {
    if (!form.atai->isChecked()) return;
    form.Text2->setText(text(t));
    setTop(form, *form.Text2, 424);
    // 25 pixels left of the line placeTimeLine sets for the same t: minute 10 puts the label at
    // 125 and the line at 150.
    setLeft(form, *form.Text2, i16(8 * t + 45));
}

}  // namespace lesson
