#include "desktop/look/application.h"

#include "desktop/look/app_icon.h"
#include "desktop/look/caption_fit.h"
#include "desktop/look/lesson_style.h"
#include "desktop/look/look.h"
#include "desktop/seam/qt_translations.h"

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
