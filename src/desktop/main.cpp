// park-to-station: the lesson "１次関数の利用 — 公園から駅へ" in one window.
#include "desktop/look/application.h"
#include "desktop/seam/display_opening.h"
#include "desktop/seam/qt_platform.h"
#include "desktop/seam/termination_signals.h"
#include "desktop/window/command_line.h"
#include "desktop/window/main_window.h"
#include "desktop/window/prepared_start.h"

#include <QApplication>

int main(int argc, char* argv[]) {
    // Logging out, Ctrl+C or a closed terminal, even now, must end the lesson cleanly: held
    // back until the window can end as its exit button does.
    lesson::holdTerminationSignals();
    QCoreApplication::setApplicationName(QStringLiteral("park-to-station"));
    QCoreApplication::setApplicationVersion(QStringLiteral(PTS_VERSION));

    // The command line is read and judged once, here: --help, --version and any fault in the
    // arguments are answered without a display, so they also work over ssh or in a console.
    // Qt's own options (-platform, -style) are left out of the judging; QApplication takes them.
    // (--help-all lists the window system's options, so it waits for QApplication.)
    lesson::CommandLine commandLine(argc, argv);
    if (!commandLine.parse()) return 1;
    if (commandLine.parser.isSet(commandLine.help) || commandLine.parser.isSet(commandLine.version)) {
        QCoreApplication console(argc, argv);  // the help text names the program from it
        return commandLine.answered() ? 0 : 1;
    }

    // The values of the lesson's own options, too, are judged before a display is needed.
    const auto prepared = lesson::preparedStartFrom(commandLine);
    if (!prepared) return 1;
    lesson::needNoDisplayForWorksheet(*prepared);
    lesson::DisplayOpening displayOpening(commandLine.arguments);
    QApplication app(argc, argv);
    displayOpening.opened();
    if (commandLine.answered()) return 0;

    // From here on a signal, also one held back since the first line, is served once the
    // loop runs, and the window exists by then.
    lesson::Form1* form = nullptr;
    lesson::TerminationSignals terminationSignals([&form] {
        if (form) form->endProgram();
    });

    lesson::configureApplication(app);
    // Matches the window to its menu entry, also under Wayland.
    QGuiApplication::setDesktopFileName(QStringLiteral("io.github.parktostation.ParkToStation"));
    lesson::QtPlatform platform;
    lesson::Form1 window(platform);
    form = &window;
    // With --worksheet no window opens: the sheet is written at the form's own scale.
    if (prepared->worksheet.isEmpty()) {
        window.fitToAvailableScreen();
        if (commandLine.parser.isSet(commandLine.fullscreen))
            window.showFullScreen();
        else
            window.show();
    }
    const int status = lesson::runPrepared(window, *prepared);
    // The lesson has ended, its worksheet written: a signal now (a logout racing the end) is
    // held back until the process is gone, instead of killing it on its way out with the
    // handlers taken down below.
    lesson::holdTerminationSignals();
    return status;
}
