// Qt's own texts (the file dialog's buttons and labels, a message's buttons) in the user's
// language, from Qt's translations installed with the system (Debian: qt6-translations-l10n).
#pragma once

#include <QLocale>

class QCoreApplication;
class QTranslator;

namespace lesson {

// Installs Qt's translation for `locale` in `app`, which owns it; null where there is none
// (an English locale, or the translations not installed).
QTranslator* installQtTranslations(QCoreApplication& app, const QLocale& locale = QLocale::system());

}  // namespace lesson
