// Step requests: the two step buttons and the window's key handler.
#include "platform/conversions.h"
#include "window/main_window.h"

#include <QPushButton>

namespace lesson {

void Form1::tugiheClick() {
    step = 1;
    // Disabling the focused button moves the focus on to the next control.
    if (tugihe->hasFocus()) stepFocus_ = tugihe;
    tugihe->setEnabled(false);
}

void Form1::modoruClick() {
    step = -1;
    if (modoru->hasFocus()) stepFocus_ = modoru;
    modoru->setEnabled(false);
}

void Form1::returnStepFocus() {
    if (stepFocus_ && stepFocus_->isEnabled()) stepFocus_->setFocus(Qt::OtherFocusReason);
    stepFocus_ = nullptr;
}

void Form1::keyDown(std::int16_t keyCode, std::int16_t /*shift: not looked at*/) {
    // The arrow keys' codes are those of "%" and "'"; the handler compares characters.
    if (keyCodeCharacter(keyCode) == u'%') modoruClick();
    if (keyCodeCharacter(keyCode) == u'\'') tugiheClick();
}

}  // namespace lesson
