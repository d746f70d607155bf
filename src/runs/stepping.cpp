// Step requests: the two step buttons and the window's key handler.
#include "platform/conversions.h"
#include "window/main_window.h"

#include <QPushButton>

namespace lesson {

void Form1::tugiheClick() {
    step = 1;
    tugihe->setEnabled(false);
}

void Form1::modoruClick() {
    step = -1;
    modoru->setEnabled(false);
}

void Form1::keyDown(std::int16_t keyCode, std::int16_t /*shift: not looked at*/) {
    // The arrow keys' codes are those of "%" and "'"; the handler compares characters.
    if (keyCodeCharacter(keyCode) == u'%') modoruClick();
    if (keyCodeCharacter(keyCode) == u'\'') tugiheClick();
}

}  // namespace lesson
