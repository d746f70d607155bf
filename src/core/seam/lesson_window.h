// The window as the lesson sees it: the controls that the runs, the indicators and the
// initial screen write or read, in form pixels (the stored 1023 × 618 layout; inside gamen,
// gamen's own pixels). A front end implements it (the desktop: desktop/window/main_window.h)
// and shows what it is told at its own scale; every change is on screen at the latest when
// events are next pumped. Nothing here can fail.
#pragma once

#include "core/seam/drawing_surface.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace lesson {

// The value boxes: Text1 the minute display, Text2 the time label, Text3 and Text4 the
// position labels of the first and the second traveller.
enum class TextBox { Text1, Text2, Text3, Text4 };
// The line controls: Line4 A's position line, Line3 B's, Line5 the bus's, Line6 the time line
// (Line3 to Line5 are element 1 of one-element control arrays).
enum class LineName { Line3, Line4, Line5, Line6 };
// The check boxes: iti 位置 position lines, atai2 its 値 position labels, jikan 時間 the time
// line, atai its 値 time label.
enum class CheckBox { iti, atai2, jikan, atai };
// tugihe 次へ "→" one minute forward, modoru 戻る "←" one minute back.
enum class StepButton { tugihe, modoru };

class LessonWindow {
public:
    virtual ~LessonWindow() = default;

    // gamen 画面, the graph.
    virtual DrawingSurface& gamen() = 0;

    virtual void setText(TextBox box, std::u16string_view text) = 0;
    virtual void setTop(TextBox box, int top) = 0;
    virtual void setLeft(TextBox box, int left) = 0;

    // X1, X2, Y1, Y2 of a line control, in gamen's pixels.
    virtual void setLine(LineName line, float x1, float y1, float x2, float y2) = 0;

    // Label5 "(分)", the unit of the time axis, inside gamen.
    virtual void moveLabel5(int left, int top) = 0;

    // Value: true when ticked.
    virtual bool isChecked(CheckBox box) const = 0;

    // The text of Combo1's edit field, picked or typed: the display speed.
    virtual std::u16string combo1Text() const = 0;

    // For a lesson prepared at start: Combo1's text as if typed, a check box ticked or cleared.
    virtual void setCombo1Text(std::u16string_view text) = 0;
    virtual void setChecked(CheckBox box, bool checked) = 0;

    virtual void setEnabled(StepButton button, bool enabled) = 0;
    // The keyboard focus on a step button: the lesson gives it back to the button that had it
    // when the buttons are enabled again (disabling a button moves the focus on).
    virtual bool hasFocus(StepButton button) const = 0;
    virtual void focus(StepButton button) = 0;

    // SetFocus of Text5, the box out of sight inside gamen that every run gives the focus.
    virtual void focusText5() = 0;

    // For assistive technology only, never shown: what a minute of a run changed, and what
    // gamen shows so far. A window that serves none ignores them.
    virtual void announce(std::u16string_view /*text*/) {}
    virtual void describeGraph(std::u16string_view /*text*/) {}
    // Text5's description, given before a run moves the focus there: what the keys do in a
    // manual run, nothing in an automatic one.
    virtual void describeText5(std::u16string_view /*text*/) {}
    // Something the user must be told that has no place on the form (a click that does
    // nothing, and why): one line, said once each time the lesson calls this.
    virtual void notify(std::u16string_view notice) = 0;
};

}  // namespace lesson
