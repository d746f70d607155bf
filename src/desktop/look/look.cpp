#include "desktop/look/look.h"

#include "desktop/seam/qt_translations.h"

#include <QString>
#include <QStringList>
#include <QWidget>

#include <cmath>

namespace lesson {

QString qs(std::u16string_view text) {
    return QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size()));
}

QColor colourFromBgr(std::uint32_t bgr) {
    return QColor(static_cast<int>(bgr & 0xFF), static_cast<int>((bgr >> 8) & 0xFF),
                  static_cast<int>((bgr >> 16) & 0xFF));
}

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

#include "desktop/look/app_icon.h"
#include "desktop/look/caption_fit.h"
#include "desktop/look/lesson_style.h"

#include <QApplication>

#include <cstdio>

namespace lesson {

void configureApplication(QApplication& app) {
    app.setStyle(new LessonStyle);  // the application owns it
    installQtTranslations(app);
    app.setWindowIcon(applicationIcon());
    installFontSubstitutions();
    if (const QString advice = missingJapaneseFontAdvice(); !advice.isEmpty())
        std::fprintf(stderr, "%s\n", advice.toLocal8Bit().constData());
    // The controls without a stored font take the runtime's default: the lesson's family at 9 pt.
    app.setFont(lessonFont(9));
}

}  // namespace lesson
