// The stored layout of the window: every control as one row of data, in twips relative to
// its container (15 twips to the pixel), as each front end builds its window from it. No Qt.
#pragma once

#include "core/seam/lesson_window.h"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace lesson::layout {

enum class Kind { Label, TextBox, CommandButton, Frame, CheckBox, ComboBox, PictureBox };

inline constexpr int twipsPerPixel = 15;
inline constexpr std::uint32_t defaultColour = 0xFFFFFFFFu;  // keep the runtime's default
// A &H00BBGGRR colour as "#rrggbb", for style sheets and manifests; "" for defaultColour.
std::string hexColour(std::uint32_t bgr);
// gamen's BackColor, which an erase stroke draws in too.
inline constexpr std::uint32_t gamenBackColour = 0x00C0FFFF;

// The window's client area, in twips; in form pixels 1023 × 618.
inline constexpr int formClientWidth = 15345;
inline constexpr int formClientHeight = 9270;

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

// Text5's description while a manual run has the focus there; an automatic run gives it none.
inline constexpr std::u16string_view manualKeysHint = u"右矢印キーで1分進め、左矢印キーで1分戻す";

// A label that names the control beside it: a screen reader reads it with the control, and a
// click or tap on a check box's caption toggles the box.
struct Caption {
    const char* label;
    const char* control;
};

// The order in which a screen reader reads the form, line by line as it is seen (the tab order
// is another): the heading, the minute, 初期画面, the graph and its value boxes, the two groups
// with their buttons, each caption before the control it names, the speed and 終  了.
// Label5 lies inside the graph's picture and is read with it.
enum class ReadAs { Item, Heading, Group };
struct ReadingItem {
    const char* control;
    const char* in = nullptr;  // the heading or the group that holds it; nullptr: the form
    ReadAs as = ReadAs::Item;  // what a control that holds others is
};

const Window& window();
std::span<const Control> controls();  // in creation order: later rows lie in front
std::span<const Line> lines();
std::span<const char16_t* const> comboItems();
std::span<const Accessible> accessibleTexts();
std::span<const Caption> captions();
std::span<const ReadingItem> readingOrder();

inline constexpr int pixels(int twips) { return twips / twipsPerPixel; }

inline constexpr int formWidth = pixels(formClientWidth);
inline constexpr int formHeight = pixels(formClientHeight);

// The row of a control by its name; the name must be the layout's.
const Control& control(std::string_view name);

// How the page names a kind of control (its CSS class).
const char* kindName(Kind kind);

// The layout's names of the controls that the lesson writes or reads.
const char* name(TextBox box);
const char* name(LineName line);
const char* name(CheckBox box);
const char* name(StepButton button);

// The largest scale at which the whole form fits a window of width × height pixels; 1 for an
// empty window, which shows nothing anyway.
double fitFactor(double width, double height);

}  // namespace lesson::layout
