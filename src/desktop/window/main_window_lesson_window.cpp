// What the lesson writes and reads, on the window's controls: LessonWindow in form pixels.
#include "desktop/window/main_window.h"

#include "core/form/layout.h"
#include "desktop/look/look.h"
#include "desktop/window/accessibility.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <cstdio>

namespace lesson {

namespace {

// The lesson's enumerations count from 0 in steps of 1.
template <typename Enum>
std::size_t indexOf(Enum value) {
    return static_cast<std::size_t>(value);
}

}  // namespace

void Form1::findLessonControls() {
    for (std::size_t i = 0; i < textBoxes_.size(); ++i)
        textBoxes_[i] = find<QLineEdit>(layout::name(static_cast<TextBox>(i)));
    for (std::size_t i = 0; i < checkBoxes_.size(); ++i)
        checkBoxes_[i] = find<QCheckBox>(layout::name(static_cast<CheckBox>(i)));
    for (std::size_t i = 0; i < stepButtons_.size(); ++i)
        stepButtons_[i] = find<QPushButton>(layout::name(static_cast<StepButton>(i)));
    for (std::size_t i = 0; i < lineControls_.size(); ++i)
        lineControls_[i] = lineControlsByName_.at(layout::name(static_cast<LineName>(i)));
}

QLineEdit* Form1::textBox(TextBox box) const { return textBoxes_[indexOf(box)]; }

QPushButton* Form1::stepButton(StepButton button) const { return stepButtons_[indexOf(button)]; }

DrawingSurface& Form1::gamen() { return *ui_.gamen; }

void Form1::setText(TextBox box, std::u16string_view text) { textBox(box)->setText(qs(text)); }

void Form1::setTop(TextBox box, int top) {
    QLineEdit& control = *textBox(box);
    moveTo(control, {formPos(control).x(), top});
    if (box != TextBox::Text1) keepTabStopInSight(control, formPos(control));
}

void Form1::setLeft(TextBox box, int left) {
    QLineEdit& control = *textBox(box);
    moveTo(control, {left, formPos(control).y()});
    if (box != TextBox::Text1) keepTabStopInSight(control, formPos(control));
}

void Form1::setLine(LineName line, float x1, float y1, float x2, float y2) {
    LineControl& control = *lineControls_[indexOf(line)];
    control.setX1(x1);
    control.setX2(x2);
    control.setY1(y1);
    control.setY2(y2);
}

void Form1::moveLabel5(int left, int top) { moveTo(*ui_.Label5, {left, top}); }

bool Form1::isChecked(CheckBox box) const { return checkBoxes_[indexOf(box)]->isChecked(); }

std::u16string Form1::combo1Text() const {
    const QString text = ui_.Combo1->currentText();
    return text.toStdU16String();
}

void Form1::setCombo1Text(std::u16string_view text) {
    ui_.Combo1->setEditText(QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size())));
}

void Form1::setChecked(CheckBox box, bool checked) {
    QCheckBox* const boxes[] = {ui_.iti, ui_.atai2, ui_.jikan, ui_.atai};
    boxes[static_cast<int>(box)]->setChecked(checked);
}

void Form1::setEnabled(StepButton button, bool enabled) { stepButton(button)->setEnabled(enabled); }

bool Form1::hasFocus(StepButton button) const { return stepButton(button)->hasFocus(); }

void Form1::focus(StepButton button) { stepButton(button)->setFocus(Qt::OtherFocusReason); }

void Form1::focusText5() { ui_.Text5->setFocus(); }

void Form1::announce(std::u16string_view text) { speakThrough(*ui_.Text5, qs(text)); }

void Form1::describeGraph(std::u16string_view text) { ui_.gamen->setAccessibleDescription(qs(text)); }

void Form1::describeText5(std::u16string_view text) { ui_.Text5->setAccessibleDescription(qs(text)); }
void Form1::notify(std::u16string_view notice) {
    // Standard error is where a teacher who started the lesson from a terminal looks.
    std::fprintf(stderr, "%s: %s\n", qPrintable(QCoreApplication::applicationName()), qs(notice).toUtf8().constData());
}

}  // namespace lesson
