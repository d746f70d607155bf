// Small pieces shared by the window's controls: colours, fonts and the line control.
#pragma once

#include <QColor>
#include <QFont>
#include <QRect>

#include <cstdint>

class QWidget;

namespace lesson {

class Surface;

// A colour written &H00BBGGRR: red in the low byte, blue in the third.
QColor colourFromBgr(std::uint32_t bgr);

// The lesson's font family as stored in the layout; main() maps it onto installed fonts.
inline constexpr const char16_t* lessonFontFamily = u"ＭＳ Ｐゴシック";

// Registers the substitutes for the lesson's font (IPAPGothic has the same metrics).
void installFontSubstitutions();

// Font sizes are points at 96 dots per inch, turned into pixels so that text fits the
// fixed pixel layout on any screen (12 pt is 16 px); Qt's device pixel ratio does the rest.
int pointsToPixels(double points);
QFont lessonFont(double points, bool bold = false);

// A line control: a straight line drawn over its canvas's persistent image, in the canvas's
// form pixels. It takes no focus and no input; setting an end point repaints the old and the
// new place.
class LineControl {
public:
    LineControl(Surface* canvas, QColor borderColor, int borderWidth, float x1, float y1, float x2, float y2);

    float x1() const { return x1_; }
    float y1() const { return y1_; }
    float x2() const { return x2_; }
    float y2() const { return y2_; }
    QColor borderColor() const { return borderColor_; }
    int borderWidth() const { return borderWidth_; }

    void setX1(float v) { move(x1_, v); }
    void setY1(float v) { move(y1_, v); }
    void setX2(float v) { move(x2_, v); }
    void setY2(float v) { move(y2_, v); }

    // The area the line covers in form pixels, widened by its pen.
    QRect bounds() const;

private:
    void move(float& coordinate, float value);

    Surface* canvas_;
    QColor borderColor_;
    int borderWidth_;
    float x1_, y1_, x2_, y2_;
};

}  // namespace lesson

class QApplication;

namespace lesson {

// The look every start shares, in the program, the tests and the benchmarks: the lesson's
// style over Fusion (the same everywhere), the program's icon and the lesson's fonts.
void configureApplication(QApplication& app);

}  // namespace lesson
