// A line control inside the drawing surface (Line3 to Line6): a straight line drawn over
// its canvas's persistent image, in the canvas's form pixels. It takes no focus and no input;
// setting an end point repaints the old and the new place.
#pragma once

#include <QColor>
#include <QRect>

namespace lesson {

class Surface;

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
