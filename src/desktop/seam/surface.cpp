#include "desktop/seam/surface.h"

#include "core/drawing/stroke_pixels.h"
#include "desktop/seam/outline_text.h"
#include "desktop/seam/qt_values.h"

#include <QPaintEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

namespace lesson {

namespace {

// The stroke's pixels as rectangles of device pixels: rows that cover the same columns in a
// row make one block, so a grid line is one rectangle.
std::vector<QRect> pixelBlocks(const PenStroke& stroke, double deviceScale, QSize device) {
    std::vector<QRect> blocks;
    for (const PixelRun& run : strokePixels(stroke, deviceScale, device.width(), device.height())) {
        QRect row(run.first, run.y, run.last - run.first + 1, 1);
        if (!blocks.empty() && blocks.back().left() == row.left() && blocks.back().right() == row.right() &&
            blocks.back().bottom() + 1 == row.top())
            blocks.back().setBottom(row.top());
        else
            blocks.push_back(row);
    }
    return blocks;
}

// Sets the stroke's pixels of the image; returns the device pixels that it covers.
QRect fillStroke(QImage& image, const PenStroke& stroke, double deviceScale, QColor colour) {
    const QRgb value = colour.rgb();
    QRect changed;
    for (const PixelRun& run : strokePixels(stroke, deviceScale, image.width(), image.height())) {
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(run.y));
        std::fill(row + run.first, row + run.last + 1, value);
        changed |= QRect(run.first, run.y, run.last - run.first + 1, 1);
    }
    return changed;
}

}  // namespace

Surface::Surface(QWidget* parent, QSize formSize, std::uint32_t backColor)
    : QWidget(parent), KeptDrawingSurface(backColor), formSize_(formSize) {
    setAttribute(Qt::WA_StaticContents);
    setAttribute(Qt::WA_OpaquePaintEvent);
    // A picture box takes the focus like any control: it is first in the tab order, so the
    // window opens with the focus on the graph, not on "終  了".
    setFocusPolicy(Qt::StrongFocus);
    resize(formSize);
    redrawImage();
}

void Surface::clearPixels() {
    image_.fill(colourFromBgr(backColor()));
    update();
}

void Surface::render(const Operation& operation) {
    if (const auto* stroke = std::get_if<Stroke>(&operation)) {
        // Not through QPainter: its aliased wide lines lie half a pixel up and left of their
        // points and change width with their position at most scales.
        const QRect changed = fillStroke(image_, {stroke->x1, stroke->y1, stroke->x2, stroke->y2, stroke->width},
                                         image_.devicePixelRatio(), colourFromBgr(stroke->bgrColour));
        update(widgetRect(changed));
        return;
    }
    QPainter painter(&image_);
    // Form pixels to device pixels. QPainter applies an image's ratio only when it exceeds 1,
    // so the rest of the scale is made up here.
    const qreal deviceScale = image_.devicePixelRatio();
    const qreal applied = painter.deviceTransform().m11();
    if (applied != deviceScale) painter.scale(deviceScale / applied, deviceScale / applied);
    const auto& text = std::get<PrintedText>(operation);
    QFont font = this->font();
    font.setPixelSize(static_cast<int>(text.pixelSize));
    font.setStretch(printStretchPercent);
    painter.setFont(font);
    clearOutlineOffset(font, deviceScale);
    painter.setPen(colourFromBgr(text.bgrColour));
    const QRectF room(QPointF(text.x, text.y), QSizeF(formSize_.width() * 2.0, formSize_.height() * 2.0));
    QRectF used;
    painter.drawText(room, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, qs(text.text), &used);
    updateFormArea(used.adjusted(-1, -1, 1, 1));
}

void Surface::redrawImage() {
    screenRatio_ = devicePixelRatioF();
    image_ = QImage(size() * screenRatio_, QImage::Format_RGB32);
    image_.setDevicePixelRatio(scale_ * screenRatio_);
    redrawKept();
}

void Surface::redrawImageIfStale() {
    const qreal ratio = devicePixelRatioF();
    if (ratio != screenRatio_ || image_.size() != size() * ratio || image_.devicePixelRatio() != scale_ * ratio)
        redrawImage();
}

void Surface::place(const QRect& geometry, double scale) {
    scale_ = scale;
    setGeometry(geometry);
    redrawImageIfStale();
}

QImage Surface::pictureAt(double deviceScale) {
    QImage shown = std::exchange(image_, QImage((QSizeF(formSize_) * deviceScale).toSize(), QImage::Format_RGB32));
    image_.setDevicePixelRatio(deviceScale);
    redrawKept();
    QImage picture = std::exchange(image_, std::move(shown));
    QPainter painter(&picture);
    // The image's own ratio applies only above 1; the painter is in device pixels here.
    const qreal applied = painter.deviceTransform().m11();
    painter.scale(1 / applied, 1 / applied);
    paintLineControls(painter, deviceScale, picture.size());
    return picture;
}

void Surface::updateFormArea(const QRectF& formArea) {
    const QRectF area(formArea.x() * scale_, formArea.y() * scale_, formArea.width() * scale_,
                      formArea.height() * scale_);
    update(area.toAlignedRect().adjusted(-1, -1, 1, 1));
}

LineControl& Surface::addLineControl(std::uint32_t bgrColour, int borderWidth, float x1, float y1, float x2,
                                     float y2) {
    return lineControls_.emplace_back(this, colourFromBgr(bgrColour), borderWidth, x1, y1, x2, y2);
}

QRect Surface::widgetRect(const QRect& deviceArea) const {
    if (deviceArea.isEmpty()) return {};
    const QRectF area(deviceArea.x() / screenRatio_, deviceArea.y() / screenRatio_,
                      deviceArea.width() / screenRatio_, deviceArea.height() / screenRatio_);
    return area.toAlignedRect();
}

QRectF Surface::imageRect(const QRect& widgetArea) const {
    return {widgetArea.x() * screenRatio_, widgetArea.y() * screenRatio_, widgetArea.width() * screenRatio_,
            widgetArea.height() * screenRatio_};
}

void Surface::resizeEvent(QResizeEvent* /*event*/) { redrawImageIfStale(); }

void Surface::paintEvent(QPaintEvent* event) {
    // Moved to a screen of another pixel ratio: draw the picture afresh for it.
    redrawImageIfStale();
    QPainter painter(this);
    painter.drawImage(QRectF(event->rect()), image_, imageRect(event->rect()));
    // The line controls by the same rule as the drawing, in the image's device pixels.
    painter.scale(1 / screenRatio_, 1 / screenRatio_);
    paintLineControls(painter, image_.devicePixelRatio(), image_.size());
}

void Surface::paintLineControls(QPainter& painter, double deviceScale, QSize deviceSize) const {
    for (const LineControl& control : lineControls_) {
        const PenStroke line{control.x1(), control.y1(), control.x2(), control.y2(), control.borderWidth()};
        for (const QRect& block : pixelBlocks(line, deviceScale, deviceSize)) painter.fillRect(block, control.borderColor());
    }
}

}  // namespace lesson
