#include "desktop/window/worksheet_page.h"

#include "desktop/look/look.h"

#include <QImage>
#include <QPainter>

namespace lesson {

void paintWorksheetPage(QPainter& painter, const sheet::Page& page, const QImage& graph) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const sheet::Box& at = page.graph;
    // Stored losslessly, not as JPEG: every pixel of the graph as the window drew it.
    painter.setRenderHint(QPainter::LosslessImageRendering);
    painter.drawImage(QRectF(at.x, at.y, at.width, at.height), graph);

    for (const sheet::Rule& rule : page.rules) {
        const int grey = static_cast<int>(rule.grey);
        QPen pen(QColor(grey, grey, grey), rule.width);
        pen.setCapStyle(Qt::SquareCap);
        painter.setPen(pen);
        painter.drawLine(QPointF(rule.x1, rule.y1), QPointF(rule.x2, rule.y2));
    }

    painter.setPen(Qt::black);
    for (const sheet::Text& text : page.texts) {
        QFont font = lessonFont(12, text.bold);
        font.setPixelSize(qRound(text.size));
        painter.setFont(font);
        const Qt::Alignment align = text.align == sheet::Align::Left     ? Qt::AlignLeft
                                    : text.align == sheet::Align::Centre ? Qt::AlignHCenter
                                                                         : Qt::AlignRight;
        painter.drawText(QRectF(text.x, text.y, text.width, text.height), align | Qt::AlignVCenter | Qt::TextDontClip,
                         QString::fromStdU16String(text.text));
    }
    painter.restore();
}

}  // namespace lesson
