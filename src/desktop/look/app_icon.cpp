#include "desktop/look/app_icon.h"

#include <QPainter>
#include <QPixmap>
#include <QSvgRenderer>

namespace lesson {

QIcon applicationIcon() {
    // Rendered here rather than through Qt's SVG icon plugin, which a system may lack.
    QSvgRenderer renderer(QStringLiteral(":/icons/park-to-station.svg"));
    QIcon icon;
    if (!renderer.isValid()) return icon;
    for (int size : {16, 32, 48, 64, 128}) {
        QPixmap pixmap(size, size);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        renderer.render(&painter);
        painter.end();
        icon.addPixmap(pixmap);
    }
    return icon;
}

}  // namespace lesson
