// The stored layout of the window: every control as one row of data, in twips relative to
// its container (15 twips to the pixel), as each front end builds its window from it. No Qt.
#pragma once

#include <cstdint>
#include <span>

namespace lesson::layout {

enum class Kind { Label, TextBox, CommandButton, Frame, CheckBox, ComboBox, PictureBox };

inline constexpr int twipsPerPixel = 15;
inline constexpr std::uint32_t defaultColour = 0xFFFFFFFFu;  // keep the runtime's default

struct Control {
    const char* name;
    Kind kind;
    const char* container;
    int left, top, width, height;  // twips
    int tabIndex;
    const char16_t* caption;
    std::uint32_t backColor;  // &H00BBGGRR, or defaultColour
    std::uint32_t foreColor;
    double fontPoints;  // 0: the default font
    bool bold;
    bool alignRight;  // text boxes: Alignment 1
    bool autoSize;    // labels: the box grows down to its caption's ink, never wider
};

struct Line {
    const char* name;  // Line3, Line4 and Line5 are one-element control arrays (index 1)
    std::uint32_t borderColor;
    int borderWidth;
    int x1, y1, x2, y2;  // twips
};

struct Window {
    const char16_t* caption;
    std::uint32_t backColor;
    int clientWidth, clientHeight;  // twips
};

// What a screen reader announces where a caption does not say what a control does: a name
// (nullptr: the caption is the name) and a description (nullptr: none).
struct Accessible {
    const char* name;  // the control
    const char16_t* accessibleName;
    const char16_t* description;
};

const Window& window();
std::span<const Control> controls();  // in creation order: later rows lie in front
std::span<const Line> lines();
std::span<const char16_t* const> comboItems();
std::span<const Accessible> accessibleTexts();

inline constexpr int pixels(int twips) { return twips / twipsPerPixel; }

}  // namespace lesson::layout
