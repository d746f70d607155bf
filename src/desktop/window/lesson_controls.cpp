// What the lesson writes and reads, on the window's controls: LessonWindow in form pixels.
#include "desktop/window/main_window.h"

#include "desktop/look/look.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace lesson {

QLineEdit* Form1::textBox(TextBox box) const {
    switch (box) {
    case TextBox::Text1: return ui_.Text1;
    case TextBox::Text2: return ui_.Text2;
    case TextBox::Text3: return ui_.Text3;
    case TextBox::Text4: break;
    }
    return ui_.Text4;
}

DrawingSurface& Form1::gamen() { return *ui_.gamen; }

void Form1::setText(TextBox box, std::u16string_view text) { textBox(box)->setText(qs(text)); }

void Form1::setTop(TextBox box, int top) {
    QLineEdit& control = *textBox(box);
    moveTo(control, {formPos(control).x(), top});
}

void Form1::setLeft(TextBox box, int left) {
    QLineEdit& control = *textBox(box);
    moveTo(control, {left, formPos(control).y()});
}

void Form1::setLine(LineName line, float x1, float y1, float x2, float y2) {
    LineControl* const controls[] = {ui_.Line3, ui_.Line4, ui_.Line5, ui_.Line6};
    LineControl& control = *controls[static_cast<int>(line)];
    control.setX1(x1);
    control.setX2(x2);
    control.setY1(y1);
    control.setY2(y2);
}

void Form1::moveLabel5(int left, int top) { moveTo(*ui_.Label5, {left, top}); }

bool Form1::isChecked(CheckBox box) const {
    const QCheckBox* const boxes[] = {ui_.iti, ui_.atai2, ui_.jikan, ui_.atai};
    return boxes[static_cast<int>(box)]->isChecked();
}

std::u16string Form1::combo1Text() const {
    const QString text = ui_.Combo1->currentText();
    return {reinterpret_cast<const char16_t*>(text.utf16()), static_cast<std::size_t>(text.size())};
}

void Form1::setCombo1Text(std::u16string_view text) {
    ui_.Combo1->setEditText(QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size())));
}

void Form1::setChecked(CheckBox box, bool checked) {
    QCheckBox* const boxes[] = {ui_.iti, ui_.atai2, ui_.jikan, ui_.atai};
    boxes[static_cast<int>(box)]->setChecked(checked);
}

void Form1::setEnabled(StepButton which, bool enabled) {
    QPushButton* button = which == StepButton::tugihe ? ui_.tugihe : ui_.modoru;
    if (!enabled && button->hasFocus()) stepFocus_ = button;  // disabling it moves the focus on
    button->setEnabled(enabled);
    // A keyboard user who stepped with Space on this button goes on stepping with it.
    if (enabled && stepFocus_ == button) {
        button->setFocus(Qt::OtherFocusReason);
        stepFocus_ = nullptr;
    }
}

void Form1::focusText5() {
    stepFocus_ = nullptr;  // a new run: the focus is Text5's
    ui_.Text5->setFocus();
}

}  // namespace lesson
