// The persistent drawing surface (the picture box `gamen`): a raster image that keeps what
// is drawn on it until Cls, painted on screen with the line controls over it.
//
// Callers draw in form pixels. The image holds the screen's pixels at the window's scale
// (form pixels × scale × device pixel ratio). What was drawn since the last Cls is also kept
// as a list of drawing operations, so that a new scale or screen draws it afresh, crisp, with
// every erase stroke again meeting exactly the pixels of the stroke it erases.
#pragma once

#include "platform/drawing_surface.h"
#include "platform/qt/line_control.h"

#include <QFont>
#include <QImage>
#include <QWidget>

#include <cstdint>
#include <deque>
#include <variant>
#include <vector>

namespace lesson {

class Surface final : public QWidget, public DrawingSurface {
    Q_OBJECT

public:
    Surface(QWidget* parent, QSize formSize, std::uint32_t backColor);

    // The operations of DrawingSurface.
    void cls() override;
    void setDrawWidth(int width) override { drawWidth_ = width; }
    int drawWidth() const override { return drawWidth_; }
    void line(float x1, float y1, float x2, float y2) override;
    void line(float x1, float y1, float x2, float y2, std::int32_t bgrColour) override;
    void setCurrentX(float x) override { currentX_ = x; }
    void setCurrentY(float y) override { currentY_ = y; }
    void setFontSize(double points) override { fontSize_ = points; }
    double fontSize() const override { return fontSize_; }
    void print(std::u16string_view text) override;

    std::uint32_t backColor() const { return backColor_; }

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

    // The drawing operations kept since the last Cls: an operation that a later one covers
    // entirely (the same stroke again, or its erase stroke) is dropped, so this stays small.
    std::size_t keptOperations() const { return kept_.size(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    struct Stroke {
        QPointF from, to;  // in a fixed order, so a stroke and its erase rasterise alike
        int width;
        QRgb colour;
    };
    struct Text {
        QPointF at;
        QFont font;
        QRgb colour;
        QString text;
    };
    using Operation = std::variant<Stroke, Text>;

    void stroke(float x1, float y1, float x2, float y2, const QColor& colour);
    void keep(Operation operation);
    QRectF render(const Operation& operation);  // draws on the image; gives the form area it covered
    void redrawImage();                          // a fresh image at the current size and scale
    void redrawImageIfStale();                   // ... when the size, scale or screen changed
    QRectF imageRect(const QRect& widgetArea) const;

    QSize formSize_;
    double scale_ = 1.0;
    qreal screenRatio_ = 1.0;
    QImage image_;
    std::vector<Operation> kept_;
    std::uint32_t backColor_;
    std::uint32_t foreColor_ = 0x000000;
    int drawWidth_ = 1;
    float currentX_ = 0;
    float currentY_ = 0;
    double fontSize_ = 9;
    std::deque<LineControl> lineControls_;
};

}  // namespace lesson
