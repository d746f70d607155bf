// A window on the scripted platform, shown offscreen, with helpers that read like the lesson:
// click a control, press a key as the keyboard would, look at gamen's pixels.
#pragma once

#include "support/end_snapshot.h"
#include "support/scripted_platform.h"
#include "desktop/window/main_window.h"

#include <QColor>
#include <QImage>
#include <QPoint>

#include <memory>

class QAbstractButton;
class QLineEdit;
class QPushButton;

namespace lesson::testing {

inline constexpr QRgb background = 0xFFFFFFC0;  // &H00C0FFFF
inline constexpr QRgb gridGreen = 0xFF008000;   // QBColor(2)
inline constexpr QRgb foreground = 0xFF000000;  // the plotted lines

// A pixel of an image of gamen at a position of gamen (the image's device pixel ratio, the
// window's scale included, taken into account).
inline QRgb pixelAt(const QImage& image, QPoint p) {
    const qreal ratio = image.devicePixelRatio();
    return image.pixel(static_cast<int>(p.x() * ratio), static_cast<int>(p.y() * ratio));
}

// A command button of the layout by its name; a test that names no button fails at once.
QPushButton* buttonNamed(const Form1& form, const QString& name);

// A line control or a value box as text, so that a failure shows where it went and a float
// that is not whole shows its fraction.
QString describe(const LineControl& line);
QString describe(const QLineEdit& box);

// The line control and the value box that the lesson knows by that name.
LineControl& lineOf(const Form1& form, LineName name);
QLineEdit& boxOf(const Form1& form, TextBox box);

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
    // Opens what the user can open over the window and gives it: "speed list",
    // "context menu" (a text box's), "graph's menu", "save dialog" or "print dialog".
    QWidget* openOver(const QString& what);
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

// What the window shows now, to be compared with what it showed at the end.
Snapshot<QImage> snapshot(const LessonFixture& f);

}  // namespace lesson::testing
