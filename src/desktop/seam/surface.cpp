#include "desktop/seam/surface.h"

#include "desktop/look/look.h"

#include <QPaintEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <utility>

namespace lesson {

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
    QPainter painter(&image_);
    // Form pixels to device pixels. QPainter applies an image's ratio only when it exceeds 1,
    // so the rest of the scale is made up here.
    const qreal deviceScale = image_.devicePixelRatio();
    const qreal applied = painter.deviceTransform().m11();
    if (applied != deviceScale) painter.scale(deviceScale / applied, deviceScale / applied);
    if (const auto* stroke = std::get_if<Stroke>(&operation)) {
        // No antialiasing: an erasing stroke in the background colour must cover exactly the
        // pixels that the same stroke drew before.
        painter.setRenderHint(QPainter::Antialiasing, false);
        painter.setPen(QPen(colourFromBgr(stroke->bgrColour), stroke->width, Qt::SolidLine, Qt::RoundCap,
                            Qt::RoundJoin));
        const QPointF from(stroke->x1, stroke->y1);
        const QPointF to(stroke->x2, stroke->y2);
        // Qt draws nothing for a zero-length line; a point with the round-cap pen is the dot.
        if (from == to)
            painter.drawPoint(from);
        else
            painter.drawLine(from, to);
        const qreal pad = stroke->width + 1;
        updateFormArea(QRectF(from, to).normalized().adjusted(-pad, -pad, pad, pad));
        return;
    }
    const auto& text = std::get<PrintedText>(operation);
    QFont font = this->font();
    font.setPixelSize(static_cast<int>(text.pixelSize));
    font.setStretch(printStretchPercent);
    painter.setFont(font);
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
    painter.scale(deviceScale / applied, deviceScale / applied);
    paintLineControls(painter);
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
    painter.scale(scale_, scale_);
    paintLineControls(painter);
}

void Surface::paintLineControls(QPainter& painter) const {
    painter.setRenderHint(QPainter::Antialiasing, false);
    for (const LineControl& control : lineControls_) {
        painter.setPen(QPen(control.borderColor(), control.borderWidth(), Qt::SolidLine, Qt::RoundCap));
        const QPointF from(control.x1(), control.y1());
        const QPointF to(control.x2(), control.y2());
        if (from == to)
            painter.drawPoint(from);
        else
            painter.drawLine(from, to);
    }
}

}  // namespace lesson
