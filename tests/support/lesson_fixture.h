// A window on the scripted platform, shown offscreen, with helpers that read like the lesson:
// click a control, press a key as the keyboard would, look at gamen's pixels.
#pragma once

#include "support/scripted_platform.h"
#include "window/main_window.h"

#include <QColor>
#include <QPoint>

#include <memory>

class QAbstractButton;

namespace lesson::testing {

inline constexpr QRgb background = 0xFFFFFFC0;  // &H00C0FFFF
inline constexpr QRgb gridGreen = 0xFF008000;   // QBColor(2)
inline constexpr QRgb foreground = 0xFF000000;  // the plotted lines

struct LessonFixture {
    LessonFixture();
    ~LessonFixture();

    ScriptedPlatform platform;
    std::unique_ptr<Form1> owned;
    Form1& form;

    // A mouse click on the button, as the user makes it (ignored when it is disabled).
    static void click(QAbstractButton* button);
    // A key press delivered where the keyboard would deliver it: to the focus widget, or
    // to an open popup's.
    void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
    static QWidget* keyboardTarget();
    // Sets the display-speed text, as typed.
    void setSpeed(const QString& text);

    // gamen's image at a pixel position of gamen (device pixel ratio taken into account).
    QRgb pixel(int x, int y) const;
    bool isBackground(int x, int y) const { return pixel(x, y) == background; }
    // Every pixel along the segment from p to q has the colour.
    bool segmentIs(QPoint p, QPoint q, QRgb colour) const;

    // The line control that the lesson knows by that name.
    LineControl& line(LineName name) const;

    // A manual run waits: step is 0 and the run has enabled the step buttons.
    bool manualRunWaits() const;
};

}  // namespace lesson::testing
