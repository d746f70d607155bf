/*
 * Turns a Qt key and its modifiers into the two numbers the runtime takes, a key code and a shift
 * state. The two functions are independent and keep no state between calls. A key code comes from
 * the ranges first and then from a table, so a key found in neither gives 0.
 */
#include "desktop/seam/key_codes.h"

#include <array>
#include <utility>

namespace lesson {

std::int16_t windowsKeyCode(int qtKey) {
    // Letters and digits share their codes with ASCII, in both systems.
    if ((qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z) || (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9))
        return static_cast<std::int16_t>(qtKey);
    // Qt numbers its function keys consecutively, so the distance from F1 carries over: F5 is 4
    // further on and gives 0x74.
    if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F24) return static_cast<std::int16_t>(0x70 + (qtKey - Qt::Key_F1));

    // Several Qt keys may share a code, as Tab and Backtab do. A further row needs the array's
    // size raised, or it won't compile.
    static constexpr std::array<std::pair<int, std::int16_t>, 34> table = {{
        {Qt::Key_Backspace, 0x08}, {Qt::Key_Tab, 0x09},        {Qt::Key_Backtab, 0x09},
        {Qt::Key_Return, 0x0D},    {Qt::Key_Enter, 0x0D},      {Qt::Key_Shift, 0x10},
        {Qt::Key_Control, 0x11},   {Qt::Key_Alt, 0x12},        {Qt::Key_Pause, 0x13},
        {Qt::Key_CapsLock, 0x14},  {Qt::Key_Escape, 0x1B},     {Qt::Key_Space, 0x20},
        {Qt::Key_PageUp, 0x21},    {Qt::Key_PageDown, 0x22},   {Qt::Key_End, 0x23},
        {Qt::Key_Home, 0x24},      {Qt::Key_Left, 0x25},       {Qt::Key_Up, 0x26},
        {Qt::Key_Right, 0x27},     {Qt::Key_Down, 0x28},       {Qt::Key_Insert, 0x2D},
        {Qt::Key_Delete, 0x2E},    {Qt::Key_Asterisk, 0x6A},   {Qt::Key_Plus, 0xBB},
        {Qt::Key_Comma, 0xBC},     {Qt::Key_Minus, 0xBD},      {Qt::Key_Period, 0xBE},
        {Qt::Key_Slash, 0xBF},     {Qt::Key_Semicolon, 0xBA},  {Qt::Key_BracketLeft, 0xDB},
        {Qt::Key_Backslash, 0xDC}, {Qt::Key_BracketRight, 0xDD},
        // The keys that type "%" and "'" (the 5 key with Shift, and the quote key).
        {Qt::Key_Percent, 0x35},   {Qt::Key_Apostrophe, 0xDE},
    }};
    for (const auto& [key, code] : table)
        if (key == qtKey) return code;
    return 0;
}

// The bits add up, so Shift with Ctrl gives 3; other modifiers, such as Meta, leave the state as
// it is.
std::int16_t shiftState(Qt::KeyboardModifiers modifiers) {
    std::int16_t state = 0;
    if (modifiers & Qt::ShiftModifier) state |= 1;
    if (modifiers & Qt::ControlModifier) state |= 2;
    if (modifiers & Qt::AltModifier) state |= 4;
    return state;
}

}  // namespace lesson
