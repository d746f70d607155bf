/*
 * Keeps the window's layout as constant tables and hands them out as read-only views, from which a
 * front end can build its controls, lines and screen reader texts. The tables refer to one another
 * by control name alone, so a renamed control must be renamed in every table and in the functions
 * that turn enum values into names. No step here checks those links at build time; a lookup by an
 * unknown name ends the program. The remaining helpers turn a stored colour into text and a window
 * size into a scale.
 */
#include "core/form/layout.h"

#include <algorithm>
#include <array>
#include <cstdlib>

namespace lesson::layout {

namespace {

// Colours hold blue in the third byte and red in the lowest, so blue is 0x00FF0000. The named
// colours leave the top byte at 0, which keeps them all, white included, apart from none.
constexpr std::uint32_t none = defaultColour;
constexpr std::uint32_t green = 0x00008000;
constexpr std::uint32_t white = 0x00FFFFFF;
constexpr std::uint32_t blue = 0x00FF0000;
constexpr std::uint32_t paleGreen = 0x0080FF80;
constexpr std::uint32_t automaticYellow = 0x0080FFFF;
constexpr std::uint32_t manualCyan = 0x00FFFF00;
// The same constant serves the erase strokes, so gamen's background must change there and not in
// its row alone, or erased lines would stay visible.
constexpr std::uint32_t graphBack = gamenBackColour;

using enum Kind;

// name, kind, container, left, top, width, height, tab index,
// caption, back colour, fore colour, font points, bold, right-aligned, auto-size
constexpr std::array controlRows = {
    Control{"Label6", Label, "Form1", 120, 120, 3510, 525, 9, u"１次関数の利用", blue, white, 26.25, false, false, true},
    Control{"Label4", Label, "Form1", 3840, 360, 1740, 285, 34, u"公園から駅へ", blue, white, 14.25, true, false, true},
    Control{"Label1", Label, "Form1", 8400, 240, 4830, 405, 4, u"Ａさんが出発してからの時間", green, white, 20.25, false, false, true},
    Control{"Text1", TextBox, "Form1", 13320, 240, 1095, 495, 3, u"0", none, none, 18, false, true, false},
    Control{"Label2", Label, "Form1", 14520, 240, 405, 405, 5, u"分", green, white, 20.25, false, false, true},
    Control{"syoki", CommandButton, "Form1", 840, 960, 1335, 495, 10, u"初期画面", paleGreen, none, 12, true, false, false},
    Control{"Frame1", Frame, "Form1", 120, 1680, 2775, 2415, 21, u"自動", 0x0000C0C0, 0x00004080, 15.75, true, false, false},
    Control{"a1", CommandButton, "Form1", 360, 2040, 2295, 495, 2, u"Ａさん", automaticYellow, none, 12, true, false, false},
    Control{"b1", CommandButton, "Frame1", 240, 960, 975, 495, 23, u"Ｂさん", automaticYellow, none, 12, true, false, false},
    Control{"bus1", CommandButton, "Frame1", 1560, 960, 975, 495, 24, u"バ　ス", automaticYellow, none, 12, true, false, false},
    Control{"ab1", CommandButton, "Form1", 240, 3240, 1215, 615, 8, u"Ａさん・Ｂさん", automaticYellow, none, 9.75, false, false, false},
    Control{"abus1", CommandButton, "Frame1", 1440, 1560, 1215, 615, 25, u"Ａさん・バス", automaticYellow, none, 9.75, false, false, false},
    Control{"Frame2", Frame, "Form1", 120, 4200, 2775, 2895, 22, u"手動", 0x00C0C000, 0x00800000, 15.75, true, false, false},
    Control{"a2", CommandButton, "Form1", 360, 4560, 2295, 495, 13, u"Ａさん", manualCyan, none, 12, true, false, false},
    Control{"b2", CommandButton, "Frame2", 240, 960, 975, 495, 26, u"Ｂさん", manualCyan, none, 12, true, false, false},
    Control{"bus2", CommandButton, "Frame2", 1560, 960, 975, 495, 27, u"バ　ス", manualCyan, none, 12, true, false, false},
    Control{"ab2", CommandButton, "Form1", 240, 5760, 1215, 615, 14, u"Ａさん・Ｂさん", manualCyan, none, 9.75, false, false, false},
    Control{"abus2", CommandButton, "Frame2", 1440, 1560, 1215, 615, 28, u"Ａさん・バス", manualCyan, none, 9.75, false, false, false},
    Control{"modoru", CommandButton, "Frame2", 360, 2280, 915, 495, 33, u"←", 0x000080FF, none, 18, false, false, false},
    Control{"tugihe", CommandButton, "Form1", 1560, 6480, 975, 495, 15, u"→", 0x0000FF00, none, 18, false, false, false},
    Control{"Label7", Label, "Form1", 240, 7320, 1050, 285, 12, u"位　　 置", green, white, 14.25, false, false, true},
    Control{"iti", CheckBox, "Form1", 1440, 7320, 255, 255, 11, u"Check1", green, none, 0, false, false, false},
    Control{"Label19", Label, "Form1", 1920, 7320, 285, 285, 29, u"値", green, white, 14.25, false, false, true},
    Control{"atai2", CheckBox, "Form1", 2400, 7320, 255, 255, 30, u"Check4", green, none, 0, false, false, false},
    Control{"Label9", Label, "Form1", 240, 7920, 1095, 375, 16, u"時　　間", green, white, 15.75, false, false, false},
    Control{"jikan", CheckBox, "Form1", 1440, 7920, 255, 255, 17, u"Check3", green, none, 0, false, false, false},
    Control{"Label10", Label, "Form1", 1920, 7920, 285, 285, 19, u"値", green, white, 14.25, false, false, true},
    Control{"atai", CheckBox, "Form1", 2400, 7920, 255, 255, 20, u"Check4", green, none, 0, false, false, false},
    Control{"Label3", Label, "Form1", 360, 8640, 960, 240, 7, u"表示速度", green, white, 12, false, false, true},
    Control{"Combo1", ComboBox, "Form1", 1800, 8580, 735, 315, 6, u"100", none, none, 9.75, false, false, false},
    Control{"end", CommandButton, "Form1", 13560, 8400, 1575, 495, 1, u"終  了", paleGreen, none, 12, true, false, false},
    Control{"gamen", PictureBox, "Form1", 3120, 960, 12015, 7215, 0, u"", graphBack, none, 0, false, false, false},
    Control{"Text2", TextBox, "gamen", 2400, 7680, 615, 420, 18, u"80", none, none, 20.25, false, true, false},
    Control{"Text3", TextBox, "gamen", 3120, 7680, 975, 420, 31, u"4000", none, none, 18, false, true, false},
    Control{"Text4", TextBox, "gamen", 4200, 7680, 975, 420, 32, u"4000", none, none, 18, false, true, false},
    Control{"Text5", TextBox, "gamen", 6120, 7800, 975, 270, 35, u"Text5", none, none, 0, false, false, false},
    Control{"Label5", Label, "gamen", 10560, 6360, 690, 405, 36, u"(分)", graphBack, none, 20.25, true, false, true},
};

// Line4 comes before Line3, so a row's position does not follow the names: find a line by its
// name. Each line starts out 360 twips long, 24 form pixels, at Y 7800, which is pixel 520.
constexpr std::array lineRows = {
    Line{"Line4", 0x00FF0000, 3, 600, 7800, 960, 7800},
    Line{"Line3", 0x00008080, 3, 120, 7800, 480, 7800},
    Line{"Line5", 0x000000FF, 3, 1080, 7800, 1440, 7800},
    Line{"Line6", 0x0000C000, 3, 1560, 7800, 1920, 7800},
};

// The count is written out: a seventh entry fails to compile, but taking one away without lowering
// the 6 leaves a null pointer at the end. Combo1's stored caption, 100, is one of these entries
// and should stay so.
constexpr std::array<const char16_t*, 6> comboRows = {u"10", u"50", u"100", u"150", u"200", u"250"};

// The size comes from the constants that formWidth and formHeight are derived from, so the window
// and fitFactor() agree on 1023 × 618 form pixels.
constexpr Window windowRow{u"３.１次関数 (by Tovrin)", green, formClientWidth, formClientHeight};

// Each row gives a name, a description or both, so code that reads the table must expect nullptr
// in either place. Not every control has a row: end, for one, has none.
constexpr std::array accessibleRows = {
    // The check boxes' stored captions ("Check1", ...) are never shown; the labels beside them
    // name a row and a column each, which a screen reader does not combine.
    Accessible{"iti", u"位置の線を表示", nullptr},
    Accessible{"atai2", u"位置の値を表示", nullptr},
    Accessible{"jikan", u"時間の線を表示", nullptr},
    Accessible{"atai", u"時間の値を表示", nullptr},
    Accessible{"tugihe", u"1分進める", u"手動のときは右矢印キーでも進めます"},
    Accessible{"modoru", u"1分戻す", u"手動のときは左矢印キーでも戻せます"},
    Accessible{"syoki", nullptr, u"グラフを消して最初の画面に戻す"},
    // The run buttons keep their captions as names; the captions repeat in both groups, and
    // a1, ab1, a2 and ab2 are not children of their frame, so only the description tells it.
    Accessible{"a1", nullptr, u"自動：Ａさん"},
    Accessible{"b1", nullptr, u"自動：Ｂさん"},
    Accessible{"bus1", nullptr, u"自動：バス"},
    Accessible{"ab1", nullptr, u"自動：Ａさん・Ｂさん"},
    Accessible{"abus1", nullptr, u"自動：Ａさん・バス"},
    Accessible{"a2", nullptr, u"手動：Ａさん"},
    Accessible{"b2", nullptr, u"手動：Ｂさん"},
    Accessible{"bus2", nullptr, u"手動：バス"},
    Accessible{"ab2", nullptr, u"手動：Ａさん・Ｂさん"},
    Accessible{"abus2", nullptr, u"手動：Ａさん・バス"},
    Accessible{"Text1", u"Ａさんが出発してからの時間、分", nullptr},
    Accessible{"Combo1", u"表示速度、ミリ秒", u"自動のとき1分進むのにかける時間"},
    Accessible{"gamen", u"グラフ",
               u"横軸はＡさんが出発してからの時間で単位は分、縦軸は道のりで単位はメートル。Ａさん、Ｂさん、バスの進み方を線で表す"},
    Accessible{"Text2", u"時間の値、分", nullptr},
    Accessible{"Text3", u"位置の値、メートル", nullptr},
    Accessible{"Text4", u"二つ目の位置の値、メートル", nullptr},
    // Every run moves the focus here, out of sight. What the keys do is its description only
    // while a manual run goes on (manualKeysHint).
    Accessible{"Text5", u"グラフの実行中", nullptr},
};

// Each control named here also has a full name of its own in accessibleRows. The label alone would
// not do: Label19 and Label10 both read 値, one beside atai2 and the other beside atai.
constexpr std::array captionRows = {
    Caption{"Label7", "iti"},   Caption{"Label19", "atai2"}, Caption{"Label9", "jikan"},
    Caption{"Label10", "atai"}, Caption{"Label1", "Text1"},  Caption{"Label3", "Combo1"},
};

// A heading or group stands before the rows that name it as their holder, so one pass from the top
// can build the tree. The holder is what the eye sees, not the container: a1 belongs to Frame1
// here although its control row says Form1. Every control but Label5 appears exactly once, so a
// new control needs a row here too.
constexpr std::array readingRows = {
    // "１次関数の利用" "公園から駅へ": one heading, the page's first.
    ReadingItem{"Label6", nullptr, ReadAs::Heading},
    ReadingItem{"Label4", "Label6"},
    ReadingItem{"Label1"},
    ReadingItem{"Text1"},
    ReadingItem{"Label2"},
    ReadingItem{"syoki"},
    ReadingItem{"gamen"},
    ReadingItem{"Text2"},
    ReadingItem{"Text3"},
    ReadingItem{"Text4"},
    ReadingItem{"Text5"},
    ReadingItem{"Frame1", nullptr, ReadAs::Group},
    ReadingItem{"a1", "Frame1"},
    ReadingItem{"b1", "Frame1"},
    ReadingItem{"bus1", "Frame1"},
    ReadingItem{"ab1", "Frame1"},
    ReadingItem{"abus1", "Frame1"},
    ReadingItem{"Frame2", nullptr, ReadAs::Group},
    ReadingItem{"a2", "Frame2"},
    ReadingItem{"b2", "Frame2"},
    ReadingItem{"bus2", "Frame2"},
    ReadingItem{"ab2", "Frame2"},
    ReadingItem{"abus2", "Frame2"},
    ReadingItem{"modoru", "Frame2"},
    ReadingItem{"tugihe", "Frame2"},
    ReadingItem{"Label7"},
    ReadingItem{"iti"},
    ReadingItem{"Label19"},
    ReadingItem{"atai2"},
    ReadingItem{"Label9"},
    ReadingItem{"jikan"},
    ReadingItem{"Label10"},
    ReadingItem{"atai"},
    ReadingItem{"Label3"},
    ReadingItem{"Combo1"},
    ReadingItem{"end"},
};

}  // namespace

// The tables live as long as the program, so this reference and the spans below may be kept
// without copying.
const Window& window() { return windowRow; }
// The order carries meaning. A container comes before its children, and Frame1 comes before a1 and
// ab1, which are its siblings in Form1 and would be hidden behind it if they came first.
std::span<const Control> controls() { return controlRows; }
std::span<const Line> lines() { return lineRows; }
std::span<const char16_t* const> comboItems() { return comboRows; }
std::span<const Accessible> accessibleTexts() { return accessibleRows; }
std::span<const Caption> captions() { return captionRows; }
std::span<const ReadingItem> readingOrder() { return readingRows; }

// Compares the text of the names, case included, row by row. It returns a reference and never a
// null result, so callers have nothing to check, but a name from outside the layout must not be
// passed in.
const Control& control(std::string_view name) {
    for (const Control& row : controlRows)
        if (name == row.name) return row;
    std::abort();  // not a control of the layout: a programming error
}

// The last kind leaves the switch and is answered by the final return, so every path returns a
// value. With no default case, a compiler that checks enum switches can point out a new Kind;
// until it gets its own case it would be called "picture". The name functions below work the same
// way.
const char* kindName(Kind kind) {
    switch (kind) {
    case Kind::Label: return "label";
    case Kind::TextBox: return "textbox";
    case Kind::CommandButton: return "button";
    case Kind::Frame: return "frame";
    case Kind::CheckBox: return "checkbox";
    case Kind::ComboBox: return "combo";
    case Kind::PictureBox: break;
    }
    return "picture";
}

// The enum is written with lesson:: because using enum Kind above brings in an enumerator also
// called TextBox, which would hide the type. CheckBox below needs the same. The result is a valid
// argument for control().
const char* name(lesson::TextBox box) {
    switch (box) {
    case lesson::TextBox::Text1: return "Text1";
    case lesson::TextBox::Text2: return "Text2";
    case lesson::TextBox::Text3: return "Text3";
    case lesson::TextBox::Text4: break;
    }
    return "Text4";
}

// These names belong to the rows of lines(), not of controls(): passing one to control() would
// abort.
const char* name(LineName line) {
    switch (line) {
    case LineName::Line3: return "Line3";
    case LineName::Line4: return "Line4";
    case LineName::Line5: return "Line5";
    case LineName::Line6: break;
    }
    return "Line6";
}

// The two value boxes are easily confused: atai2 switches the position value, atai the time value.
const char* name(lesson::CheckBox box) {
    switch (box) {
    case lesson::CheckBox::iti: return "iti";
    case lesson::CheckBox::atai2: return "atai2";
    case lesson::CheckBox::jikan: return "jikan";
    case lesson::CheckBox::atai: break;
    }
    return "atai";
}

const char* name(StepButton button) { return button == StepButton::tugihe ? "tugihe" : "modoru"; }

// The default colour must be caught first: its low three bytes are those of white, so it would
// otherwise come out as "#ffffff". The top byte of other values is ignored.
std::string hexColour(std::uint32_t bgr) {
    if (bgr == defaultColour) return {};
    // By hand: the page's module would otherwise take in printf's formatting.
    constexpr char digits[] = "0123456789abcdef";
    std::string text = "#";
    // Red is the lowest byte and comes first in the text, so the bytes are taken from the low end
    // up: 0x0080FFFF gives ff, ff, 80 and so "#ffff80".
    for (const unsigned shift : {0u, 8u, 16u}) {
        const unsigned byte = (bgr >> shift) & 0xFFu;
        text += digits[byte >> 4];
        text += digits[byte & 0xFu];
    }
    return text;
}

// The smaller ratio wins, so neither side overflows: a window of 2046 × 927 gives 2.0 across and
// 1.5 down, and the result is 1.5.
double fitFactor(double width, double height) {
    const double factor = std::min(width / formWidth, height / formHeight);
    // A width or height of 0 makes the ratio 0; returning 1 keeps callers from scaling by nothing
    // or dividing by zero.
    return factor > 0 ? factor : 1.0;
}

}  // namespace lesson::layout
