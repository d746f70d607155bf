// park-to-station: the lesson "１次関数の利用 — 公園から駅へ" in one window.
#include "desktop/look/application.h"
#include "desktop/seam/qt_platform.h"
#include "desktop/seam/termination_signals.h"
#include "desktop/window/main_window.h"

#include <QApplication>
#include <QCommandLineParser>

#include <cstdio>

namespace {

struct CommandLine {
    QCommandLineParser parser;
    QCommandLineOption help;
    QCommandLineOption version;
    QCommandLineOption fullscreen{QStringLiteral("fullscreen"),
                                  QStringLiteral("Start in full screen, as for a projector (F11 toggles "
                                                 "full screen, Escape leaves it).")};

    CommandLine() : help(parser.addHelpOption()), version(parser.addVersionOption()) {
        parser.setApplicationDescription(
            QStringLiteral("A maths lesson on using linear functions: the distance-time graphs of\n"
                           "two walkers and a bus on their way from the park to the station."));
        parser.addOption(fullscreen);
    }

    // False, with a message on standard error, when the arguments are not ours.
    bool parse(const QStringList& arguments) {
        if (!parser.parse(arguments)) return complain(parser.errorText());
        if (!parser.positionalArguments().isEmpty())
            return complain(QStringLiteral("Unexpected argument '%1'.").arg(parser.positionalArguments().first()));
        return true;
    }

    // --help, --help-all and --version: the answer on standard output.
    bool answered() {
        if (parser.isSet(QStringLiteral("help-all"))) {
            parser.process(QCoreApplication::arguments());  // lists Qt's options too, and exits 0
            return true;
        }
        if (parser.isSet(help)) {
            std::fputs(qPrintable(parser.helpText()), stdout);
            return true;
        }
        if (parser.isSet(version)) {
            std::printf("%s %s\n", qPrintable(QCoreApplication::applicationName()),
                        qPrintable(QCoreApplication::applicationVersion()));
            return true;
        }
        return false;
    }

private:
    static bool complain(const QString& error) {
        const QByteArray name = QCoreApplication::applicationName().toLocal8Bit();
        std::fprintf(stderr, "%s: %s\nTry '%s --help' for more information.\n", name.constData(),
                     qPrintable(error), name.constData());
        return false;
    }
};

QStringList argumentsOf(int argc, char* argv[]) {
    QStringList arguments;
    for (int i = 0; i < argc; ++i) arguments << QString::fromLocal8Bit(argv[i]);
    return arguments;
}

}  // namespace

int main(int argc, char* argv[]) {
    QCoreApplication::setApplicationName(QStringLiteral("park-to-station"));
    QCoreApplication::setApplicationVersion(QStringLiteral(PTS_VERSION));

    // --help and --version answer without a display, so they also work over ssh or in a
    // console. Anything we do not know may be one of Qt's own options (-platform, -style):
    // QApplication takes those out of the arguments first, and what is left is judged after.
    // (--help-all lists the window system's options, so it waits for QApplication too.)
    if (CommandLine early; early.parser.parse(argumentsOf(argc, argv)) &&
                           (early.parser.isSet(early.help) || early.parser.isSet(early.version))) {
        QCoreApplication console(argc, argv);  // the help text names the program from it
        return early.answered() ? 0 : 1;
    }

    QApplication app(argc, argv);
    CommandLine commandLine;
    if (!commandLine.parse(QCoreApplication::arguments())) return 1;
    if (commandLine.answered()) return 0;

    // Logging out and Ctrl+C in a terminal end the lesson as its exit button does. Caught from
    // here on: one that comes while the window is being built is served once the loop runs.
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
    window.fitToAvailableScreen();
    if (commandLine.parser.isSet(commandLine.fullscreen))
        window.showFullScreen();
    else
        window.show();
    return app.exec();
}
