// The persistent drawing surface (the picture box `gamen`): a raster image that keeps what
// is drawn on it until Cls, painted on screen with the line controls over it.
#pragma once

#include "platform/controls.h"

#include <QImage>
#include <QWidget>

#include <cstdint>
#include <deque>

namespace lesson {

class Surface final : public QWidget {
    Q_OBJECT

public:
    Surface(QWidget* parent, QSize size, std::uint32_t backColor);

    // Cls: the whole image takes the background colour again.
    void cls();

    // DrawWidth: the pen width of later lines.
    void setDrawWidth(int width) { drawWidth_ = width; }
    int drawWidth() const { return drawWidth_; }

    // Line with both end points: in ForeColor (flags 4) or in an explicit colour (flags 6).
    // A line whose ends coincide is a dot of the pen width.
    void line(float x1, float y1, float x2, float y2);
    void line(float x1, float y1, float x2, float y2, std::int32_t bgrColour);

    // CurrentX, CurrentY and FontSize (points) place and size the next Print.
    void setCurrentX(float x) { currentX_ = x; }
    void setCurrentY(float y) { currentY_ = y; }
    void setFontSize(double points) { fontSize_ = points; }
    double fontSize() const { return fontSize_; }
    // Print: the text with its top-left at (CurrentX, CurrentY), in ForeColor, no background.
    void print(const QString& text);

    // QBColor: the colour of the 16-colour palette, &H00BBGGRR.
    static std::int32_t qbColor(int index);

    std::uint32_t backColor() const { return backColor_; }
    std::uint32_t foreColor() const { return foreColor_; }

    // Line controls lie over the image; the surface owns and paints them.
    LineControl& addLineControl(std::uint32_t bgrColour, int borderWidth, float x1, float y1, float x2, float y2);

    // The persistent image, in device pixels (devicePixelRatio() of the image tells the scale).
    const QImage& image() const { return image_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void stroke(float x1, float y1, float x2, float y2, const QColor& colour);
    QRectF imageRect(const QRect& logical) const;  // the image's device pixels under a logical rect

    QImage image_;
    std::uint32_t backColor_;
    std::uint32_t foreColor_ = 0x000000;
    int drawWidth_ = 1;
    float currentX_ = 0;
    float currentY_ = 0;
    double fontSize_ = 9;
    std::deque<LineControl> lineControls_;
};

}  // namespace lesson
