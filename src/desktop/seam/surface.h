// The persistent drawing surface (the picture box `gamen`): a raster image that keeps what
// is drawn on it until Cls, painted on screen with the line controls over it.
//
// Callers draw in form pixels. The image holds the screen's pixels at the window's scale
// (form pixels × scale × device pixel ratio). What was drawn since the last Cls is kept
// (KeptDrawingSurface), so that a new scale or screen draws it afresh, crisp, with every
// erase stroke again meeting exactly the pixels of the stroke it erases. Lines, the line
// controls' included, cover the pixels that core/drawing/stroke_pixels.h gives, as on the page.
#pragma once

#include "core/drawing/kept_drawing.h"
#include "desktop/seam/line_control.h"

#include <QImage>
#include <QWidget>

#include <cstdint>
#include <deque>

class QPainter;

namespace lesson {

class Surface final : public QWidget, public KeptDrawingSurface {
    Q_OBJECT

public:
    Surface(QWidget* parent, QSize formSize, std::uint32_t backColor);

    // Line controls lie over the image; the surface owns and paints them.
    LineControl& addLineControl(std::uint32_t bgrColour, int borderWidth, float x1, float y1, float x2, float y2);

    // Places the surface in its parent at the window's scale: form pixels × scale are the
    // widget's pixels. Drawing stays in form pixels; the picture is drawn afresh at the new scale.
    void place(const QRect& geometry, double scale);
    double scale() const { return scale_; }

    // Schedules a repaint of an area given in form pixels.
    void updateFormArea(const QRectF& formArea);

    // The persistent image in device pixels. Its devicePixelRatio() is scale × the screen's
    // ratio: a form position times it is the device pixel.
    const QImage& image() const { return image_; }

    // gamen's drawing and line controls drawn afresh at another device scale (form pixels ×
    // deviceScale), for a printed page; what the screen shows is left as it is.
    QImage pictureAt(double deviceScale);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void clearPixels() override;
    void render(const Operation& operation) override;

private:
    void redrawImage();         // a fresh image at the current size and scale
    void redrawImageIfStale();  // ... when the size, scale or screen changed
    QRectF imageRect(const QRect& widgetArea) const;  // widget pixels to the image's
    QRect widgetRect(const QRect& deviceArea) const;  // and back
    // The line controls at `deviceScale` device pixels per form pixel, the painter in device
    // pixels of a picture of `deviceSize`.
    void paintLineControls(QPainter& painter, double deviceScale, QSize deviceSize) const;

    QSize formSize_;
    double scale_ = 1.0;
    qreal screenRatio_ = 1.0;
    QImage image_;
    std::deque<LineControl> lineControls_;
};

}  // namespace lesson
