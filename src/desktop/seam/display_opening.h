// Starting on the window system: Qt's own options told apart from ours before any display is
// needed, and a display that cannot be opened said in one line of our own.
#pragma once

#include <QStringList>

namespace lesson {

// `arguments` without Qt's own options and their values (those that QGuiApplication and
// QApplication take out of the command line), so that ours can be judged before a display
// is opened.
QStringList withoutQtOptions(const QStringList& arguments);

// While one exists, a display that Qt cannot open ends the program with status 1 and one
// line on standard error naming the display that was tried, instead of Qt's abort. Qt's
// messages are held back meanwhile (those of a failing platform would come before the line);
// opened() passes them on.
class DisplayOpening {
public:
    explicit DisplayOpening(const QStringList& arguments);
    ~DisplayOpening();
    DisplayOpening(const DisplayOpening&) = delete;
    DisplayOpening& operator=(const DisplayOpening&) = delete;

    // The application object exists: Qt's messages go their usual way again.
    void opened();

    // What the line says, for a command line and environment: which display was tried.
    static QString failureLine(const QStringList& arguments);
};

}  // namespace lesson
