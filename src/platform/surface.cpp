#include "platform/surface.h"

#include <QGuiApplication>
#include <QPaintEvent>
#include <QPainter>

#include <array>
#include <cmath>

namespace lesson {

Surface::Surface(QWidget* parent, QSize size, std::uint32_t backColor) : QWidget(parent), backColor_(backColor) {
    setAttribute(Qt::WA_StaticContents);
    setAttribute(Qt::WA_OpaquePaintEvent);
    // A picture box takes the focus like any control: it is first in the tab order, so the
    // window opens with the focus on the graph, not on "終  了".
    setFocusPolicy(Qt::StrongFocus);
    setFixedSize(size);
    // The image holds device pixels so that the graph stays crisp on high-DPI screens.
    const qreal ratio = qGuiApp ? qGuiApp->devicePixelRatio() : 1.0;
    image_ = QImage(size * ratio, QImage::Format_RGB32);
    image_.setDevicePixelRatio(ratio);
    cls();
}

void Surface::cls() {
    image_.fill(colourFromBgr(backColor_));
    update();
}

void Surface::line(float x1, float y1, float x2, float y2) { stroke(x1, y1, x2, y2, colourFromBgr(foreColor_)); }

void Surface::line(float x1, float y1, float x2, float y2, std::int32_t bgrColour) {
    stroke(x1, y1, x2, y2, colourFromBgr(static_cast<std::uint32_t>(bgrColour)));
}

void Surface::stroke(float x1, float y1, float x2, float y2, const QColor& colour) {
    QPainter painter(&image_);
    // No antialiasing: an erasing stroke in the background colour must cover exactly the
    // pixels that the same stroke drew before.
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(QPen(colour, drawWidth_, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    const QPointF from(x1, y1);
    const QPointF to(x2, y2);
    // Qt draws nothing for a zero-length line; a point with the round-cap pen is the dot.
    if (from == to)
        painter.drawPoint(from);
    else
        painter.drawLine(from, to);
    const int pad = drawWidth_ + 1;
    update(QRectF(from, to).normalized().toAlignedRect().adjusted(-pad, -pad, pad, pad));
}

void Surface::print(const QString& text) {
    QPainter painter(&image_);
    QFont font = this->font();
    font.setPixelSize(pointsToPixels(fontSize_));
    // Our gothic's digits are wider than the original's: condensed a little, the metre labels
    // printed at X 0 end left of the position axis at X 69, as the layout intends.
    font.setStretch(85);
    painter.setFont(font);
    painter.setPen(colourFromBgr(foreColor_));
    const QRectF room(currentX_, currentY_, width() * 2, height() * 2);
    QRectF used;
    painter.drawText(room, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, text, &used);
    update(used.toAlignedRect().adjusted(-1, -1, 1, 1));
}

std::int32_t Surface::qbColor(int index) {
    static constexpr std::array<std::int32_t, 16> palette = {
        0x000000, 0x800000, 0x008000, 0x808000, 0x000080, 0x800080, 0x008080, 0xC0C0C0,
        0x808080, 0xFF0000, 0x00FF00, 0xFFFF00, 0x0000FF, 0xFF00FF, 0x00FFFF, 0xFFFFFF};
    return palette[static_cast<std::size_t>(index) & 15];
}

LineControl& Surface::addLineControl(std::uint32_t bgrColour, int borderWidth, float x1, float y1, float x2,
                                     float y2) {
    return lineControls_.emplace_back(this, colourFromBgr(bgrColour), borderWidth, x1, y1, x2, y2);
}

QRectF Surface::imageRect(const QRect& logical) const {
    const qreal ratio = image_.devicePixelRatio();
    return {logical.x() * ratio, logical.y() * ratio, logical.width() * ratio, logical.height() * ratio};
}

void Surface::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    painter.drawImage(event->rect(), image_, imageRect(event->rect()));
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
