#include "platform/qt/surface.h"

#include "platform/qt/look.h"

#include <QPaintEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace lesson {

namespace {

// Both ends in one fixed order: the rasteriser then gives a stroke and its erase stroke the
// very same pixels, whatever order the caller named the ends in and at any scale.
std::pair<QPointF, QPointF> ordered(QPointF a, QPointF b) {
    if (b.x() < a.x() || (b.x() == a.x() && b.y() < a.y())) return {b, a};
    return {a, b};
}

}  // namespace

Surface::Surface(QWidget* parent, QSize formSize, std::uint32_t backColor)
    : QWidget(parent), formSize_(formSize), backColor_(backColor) {
    setAttribute(Qt::WA_StaticContents);
    setAttribute(Qt::WA_OpaquePaintEvent);
    // A picture box takes the focus like any control: it is first in the tab order, so the
    // window opens with the focus on the graph, not on "終  了".
    setFocusPolicy(Qt::StrongFocus);
    resize(formSize);
    redrawImage();
}

void Surface::cls() {
    kept_.clear();
    image_.fill(colourFromBgr(backColor_));
    update();
}

void Surface::line(float x1, float y1, float x2, float y2) { stroke(x1, y1, x2, y2, colourFromBgr(foreColor_)); }

void Surface::line(float x1, float y1, float x2, float y2, std::int32_t bgrColour) {
    stroke(x1, y1, x2, y2, colourFromBgr(static_cast<std::uint32_t>(bgrColour)));
}

void Surface::stroke(float x1, float y1, float x2, float y2, const QColor& colour) {
    const auto [from, to] = ordered(QPointF(x1, y1), QPointF(x2, y2));
    keep(Stroke{from, to, drawWidth_, colour.rgb()});
}

void Surface::print(std::u16string_view text) {
    QFont font = this->font();
    font.setPixelSize(pointsToPixels(fontSize_));
    // Our gothic's digits are wider than the original's: condensed a little, the metre labels
    // printed at X 0 end left of the position axis at X 69, as the layout intends.
    font.setStretch(85);
    keep(Text{QPointF(currentX_, currentY_), font, colourFromBgr(foreColor_).rgb(),
               qs(text)});
}

void Surface::keep(Operation operation) {
    // A stroke covers every pixel of an earlier stroke along the same line at the same width,
    // whatever its colour, so the earlier one no longer shows and need not be drawn again.
    if (const auto* later = std::get_if<Stroke>(&operation)) {
        std::erase_if(kept_, [later](const Operation& earlier) {
            const auto* stroke = std::get_if<Stroke>(&earlier);
            return stroke && stroke->from == later->from && stroke->to == later->to && stroke->width == later->width;
        });
    }
    updateFormArea(render(operation));
    kept_.push_back(std::move(operation));
}

QRectF Surface::render(const Operation& operation) {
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
        painter.setPen(QPen(QColor(stroke->colour), stroke->width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        // Qt draws nothing for a zero-length line; a point with the round-cap pen is the dot.
        if (stroke->from == stroke->to)
            painter.drawPoint(stroke->from);
        else
            painter.drawLine(stroke->from, stroke->to);
        const qreal pad = stroke->width + 1;
        return QRectF(stroke->from, stroke->to).normalized().adjusted(-pad, -pad, pad, pad);
    }
    const auto& text = std::get<Text>(operation);
    painter.setFont(text.font);
    painter.setPen(QColor(text.colour));
    const QRectF room(text.at, QSizeF(formSize_.width() * 2.0, formSize_.height() * 2.0));
    QRectF used;
    painter.drawText(room, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, text.text, &used);
    return used.adjusted(-1, -1, 1, 1);
}

void Surface::redrawImage() {
    screenRatio_ = devicePixelRatioF();
    image_ = QImage(size() * screenRatio_, QImage::Format_RGB32);
    image_.setDevicePixelRatio(scale_ * screenRatio_);
    image_.fill(colourFromBgr(backColor_));
    for (const Operation& operation : kept_) render(operation);
    update();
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
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.scale(scale_, scale_);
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
