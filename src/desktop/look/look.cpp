#include "desktop/look/look.h"

#include <QString>
#include <QStringList>

namespace lesson {

void installFontSubstitutions() {
    QFont::insertSubstitutions(QString::fromUtf16(lessonFontFamily),
                               {QStringLiteral("IPAPGothic"), QStringLiteral("IPAexGothic"),
                                QStringLiteral("IPAGothic"), QStringLiteral("Noto Sans CJK JP"),
                                QStringLiteral("VL PGothic"), QStringLiteral("TakaoPGothic")});
}

QFont lessonFont(double points, bool bold) {
    QFont font(QString::fromUtf16(lessonFontFamily));
    font.setPixelSize(pointsToPixels(points));
    font.setBold(bold);
    return font;
}

}  // namespace lesson
