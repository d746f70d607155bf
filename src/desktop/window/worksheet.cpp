#include "desktop/window/worksheet.h"

#include "core/sheet/worksheet.h"
#include "desktop/window/file_writing.h"
#include "desktop/window/main_window.h"
#include "desktop/window/worksheet_page.h"

#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>
#include <QBuffer>
#include <QCoreApplication>

namespace lesson {

QImage worksheetGraph(Form1& window) {
    // On paper the time value box would cover the axis's numbers (「1[12]」 reads 112).
    return window.gamenAt(worksheetGraphScale, {QStringLiteral("Text2")});
}

bool paintWorksheet(QPagedPaintDevice& device, const QImage& graph, bool answers) {
    QPainter painter;
    if (!painter.begin(&device)) return false;
    // The sheet is described in tenths of a millimetre.
    painter.scale(device.logicalDpiX() / 254.0, device.logicalDpiY() / 254.0);
    paintWorksheetPage(painter, sheet::page(answers), graph);
    return painter.end();
}

QByteArray worksheetPdf(const QImage& graph, bool answers) {
    QByteArray pdf;
    QBuffer buffer(&pdf);
    buffer.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&buffer);
        writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF()));
        writer.setResolution(600);
        writer.setTitle(QString::fromStdU16String(sheet::page(answers).title));
        writer.setCreator(QCoreApplication::applicationName());
        if (!paintWorksheet(writer, graph, answers)) return {};
    }
    return pdf;
}

QString writeWorksheetPdf(const QImage& graph, const QString& path, bool answers) {
    // Made whole in memory first, so that a fault of the drawing is not taken for one of the disk.
    const QByteArray pdf = worksheetPdf(graph, answers);
    if (pdf.isEmpty()) return QStringLiteral("ワークシートを PDF にできませんでした");
    return writeWholeFile(pdf, path);
}

}  // namespace lesson
