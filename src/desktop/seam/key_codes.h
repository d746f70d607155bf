// Qt's keys translated into the lesson runtime's key codes (Left 37, Up 38, Right 39, ...).
// Qt's own values for "%" and "'" are 37 and 39: they must never be passed on as codes.
#pragma once

#include <QtCore/qnamespace.h>

#include <cstdint>

namespace lesson {

// The runtime's key code of a Qt key, or 0 for a key it has no code for.
std::int16_t windowsKeyCode(int qtKey);

// The runtime's shift state: 1 Shift, 2 Ctrl, 4 Alt.
std::int16_t shiftState(Qt::KeyboardModifiers modifiers);

}  // namespace lesson
