#include "desktop/window/worksheet.h"

#include "core/sheet/worksheet.h"
#include "desktop/seam/surface.h"
#include "desktop/window/worksheet_page.h"

#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>

namespace lesson {

QImage worksheetGraph(Surface& gamen) {
    QImage graph = gamen.pictureAt(worksheetGraphScale);
    // The value boxes and "(分)" lie over the drawing as child widgets: drawn at their place,
    // enlarged from the window's scale to the sheet's.
    QPainter painter(&graph);
    const qreal applied = painter.deviceTransform().m11();
    painter.scale(worksheetGraphScale / applied / gamen.scale(), worksheetGraphScale / applied / gamen.scale());
    for (QWidget* child : gamen.findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (!child->isVisibleTo(&gamen) || !gamen.rect().intersects(child->geometry())) continue;
        // On paper the time value box would cover the axis's numbers (「1[12]」 reads 112).
        if (child->objectName() == QLatin1String("Text2")) continue;
        child->render(&painter, child->pos(), QRegion(), QWidget::DrawWindowBackground | QWidget::DrawChildren);
    }
    return graph;
}

bool paintWorksheet(QPagedPaintDevice& device, const QImage& graph, bool answers) {
    QPainter painter;
    if (!painter.begin(&device)) return false;
    // The sheet is described in tenths of a millimetre.
    painter.scale(device.logicalDpiX() / 254.0, device.logicalDpiY() / 254.0);
    paintWorksheetPage(painter, sheet::page(answers), graph);
    return painter.end();
}

QString writeWorksheetPdf(const QImage& graph, const QString& path, bool answers) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return file.errorString();
    {
        QPdfWriter writer(&file);
        writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF()));
        writer.setResolution(600);
        writer.setTitle(QString::fromStdU16String(sheet::page(answers).title));
        writer.setCreator(QStringLiteral("park-to-station"));
        if (!paintWorksheet(writer, graph, answers)) {
            file.cancelWriting();
            return QStringLiteral("the PDF could not be drawn");
        }
    }
    if (!file.commit()) return file.errorString();
    return {};
}

}  // namespace lesson
