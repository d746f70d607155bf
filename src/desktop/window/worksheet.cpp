#include "desktop/window/worksheet.h"

#include "core/form/layout.h"
#include "desktop/look/look.h"
#include "desktop/window/file_writing.h"
#include "desktop/window/main_window.h"

#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>
#include <QBuffer>

#include <cstring>

namespace lesson {

QImage worksheetGraph(Form1& window) { return window.gamenAt(worksheetGraphScale); }

namespace {

// The sheet is laid out in tenths of a millimetre.
constexpr double pageWidth = 2100;
constexpr double margin = 150;
constexpr double contentWidth = pageWidth - 2 * margin;
constexpr int columns = 9;  // x = 0, 10, …, 80
constexpr double labelColumn = 450;
constexpr double rowHeight = 100;

QFont sheetFont(int tenthsOfMm, bool bold = false) {
    QFont font = lessonFont(12, bold);
    font.setPixelSize(tenthsOfMm);
    return font;
}

const char16_t* const travellers[] = {u"Ａさん", u"Ｂさん", u"バス"};

QString captionOf(const char* name) {
    for (const layout::Control& row : layout::controls())
        if (std::strcmp(row.name, name) == 0) return qs(row.caption);
    return {};
}

}  // namespace

bool paintWorksheet(QPagedPaintDevice& device, const QImage& graph) {
    QPainter painter;
    if (!painter.begin(&device)) return false;
    painter.scale(device.logicalDpiX() / 254.0, device.logicalDpiY() / 254.0);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(Qt::black, 3));

    // The lesson's title: the window's heading (Label6) and sub-heading (Label4).
    double y = margin;
    painter.setFont(sheetFont(90, true));
    painter.drawText(QRectF(margin, y, contentWidth, 120), Qt::AlignLeft | Qt::AlignVCenter, captionOf("Label6"));
    y += 120;
    painter.setFont(sheetFont(55, true));
    painter.drawText(QRectF(margin, y, contentWidth, 80), Qt::AlignLeft | Qt::AlignVCenter, captionOf("Label4"));
    y += 110;

    // The graph as shown, its pixels kept as they are (a PDF keeps the image whole).
    const double graphHeight = contentWidth * graph.height() / graph.width();
    const QRectF graphRect(margin, y, contentWidth, graphHeight);
    // Stored losslessly, not as JPEG: every pixel of the graph as the window drew it.
    painter.setRenderHint(QPainter::LosslessImageRendering);
    painter.drawImage(graphRect, graph);
    painter.drawRect(graphRect);
    y += graphHeight + 90;

    // The table: the minutes, then an empty row for each traveller's distance.
    const double cell = (contentWidth - labelColumn) / columns;
    painter.setFont(sheetFont(40));
    const auto row = [&](double top, const QString& label, auto&& value) {
        painter.drawRect(QRectF(margin, top, labelColumn, rowHeight));
        painter.drawText(QRectF(margin + 20, top, labelColumn - 30, rowHeight), Qt::AlignLeft | Qt::AlignVCenter, label);
        for (int c = 0; c < columns; ++c) {
            const QRectF box(margin + labelColumn + c * cell, top, cell, rowHeight);
            painter.drawRect(box);
            painter.drawText(box, Qt::AlignCenter, value(c));
        }
    };
    row(y, qs(u"時間 x（分）"), [](int c) { return QString::number(c * 10); });
    y += rowHeight;
    for (const char16_t* who : travellers) {
        row(y, qs(who) + qs(u"の道のり y（m）"), [](int) { return QString(); });
        y += rowHeight;
    }
    y += 110;

    // A line for each traveller's equation.
    for (const char16_t* who : travellers) {
        painter.drawText(QRectF(margin, y, labelColumn, rowHeight), Qt::AlignLeft | Qt::AlignBottom,
                         qs(who) + qs(u"　式"));
        painter.drawLine(QPointF(margin + 330, y + rowHeight), QPointF(margin + contentWidth, y + rowHeight));
        y += rowHeight + 60;
    }
    return painter.end();
}

QByteArray worksheetPdf(const QImage& graph) {
    QByteArray pdf;
    QBuffer buffer(&pdf);
    buffer.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&buffer);
        writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF()));
        writer.setResolution(600);
        writer.setTitle(captionOf("Label6") + qs(u"　ワークシート"));
        writer.setCreator(QStringLiteral("park-to-station"));
        if (!paintWorksheet(writer, graph)) return {};
    }
    return pdf;
}

QString writeWorksheetPdf(const QImage& graph, const QString& path) {
    // Made whole in memory first, so that a fault of the drawing is not taken for one of the disk.
    const QByteArray pdf = worksheetPdf(graph);
    if (pdf.isEmpty()) return QStringLiteral("ワークシートを PDF にできませんでした");
    return writeWholeFile(pdf, path);
}

}  // namespace lesson
