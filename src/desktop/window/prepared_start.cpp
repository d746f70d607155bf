#include "desktop/window/prepared_start.h"

#include "core/runs/scenarios.h"
#include "desktop/look/look.h"
#include "desktop/window/main_window.h"
#include "desktop/window/worksheet.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QTimer>

#include <cstdio>
#include <cstring>

namespace lesson {

namespace {

const QString worksheetOption = QStringLiteral("worksheet");
const QString answersOption = QStringLiteral("answers");

void complain(const QString& message) {
    const QByteArray name = QCoreApplication::applicationName().toLocal8Bit();
    std::fprintf(stderr, "%s: %s\nTry '%s --help' for more information.\n", name.constData(), qPrintable(message),
                 name.constData());
}

}  // namespace

void addPreparedStartOptions(QCommandLineParser& parser) {
    for (const StartOption& option : startOptions())
        parser.addOption(QCommandLineOption(QString::fromLatin1(option.name),
                                            QStringLiteral("At start: %1.").arg(QString::fromUtf8(option.takes)),
                                            QString::fromLatin1(option.valueName)));
    parser.addOption(QCommandLineOption(worksheetOption,
                                        QStringLiteral("Write the worksheet of the scene that the options above "
                                                       "prepare to FILE (PDF), without opening a window."),
                                        QStringLiteral("FILE.pdf")));
    parser.addOption(QCommandLineOption(answersOption,
                                        QStringLiteral("With --worksheet: write the answer key, the same sheet "
                                                       "with the table, each equation and its domain filled in.")));
}

std::optional<PreparedStart> preparedStartFrom(const QCommandLineParser& parser) {
    PreparedStart start;
    for (const StartOption& option : startOptions()) {
        const QString name = QString::fromLatin1(option.name);
        if (!parser.isSet(name)) continue;
        if (const auto refused = setStartOption(start.options, option.name, parser.value(name).toStdString())) {
            complain(QString::fromStdString(englishMessage(*refused, OptionSpelling::CommandLine)) + '\n' +
                     qs(japaneseMessage(*refused, OptionSpelling::CommandLine)));
            return std::nullopt;
        }
    }
    if (const auto refused = checkStartOptions(start.options)) {
        complain(QString::fromStdString(englishMessage(*refused, OptionSpelling::CommandLine)) + '\n' +
                 qs(japaneseMessage(*refused, OptionSpelling::CommandLine)));
        return std::nullopt;
    }
    if (parser.isSet(worksheetOption)) {
        start.worksheet = parser.value(worksheetOption);
        if (start.worksheet.isEmpty()) {
            complain(QStringLiteral("--worksheet: needs the name of the PDF file to write.\n"
                                    "--worksheet には書き出す PDF ファイルの名前を指定してください。"));
            return std::nullopt;
        }
    }
    start.answers = parser.isSet(answersOption);
    if (start.answers && start.worksheet.isEmpty()) {
        complain(QStringLiteral("--answers: only with --worksheet FILE.pdf.\n"
                                "--answers は --worksheet と一緒に指定してください。"));
        return std::nullopt;
    }
    return start;
}

void needNoDisplayForWorksheet(int argc, char* argv[]) {
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "--worksheet") == 0 || std::strncmp(argv[i], "--worksheet=", 12) == 0) {
            if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
            return;
        }
}

int runPrepared(Form1& window, const PreparedStart& start) {
    if (start.worksheet.isEmpty()) {
        // From the loop, as a click would start it: the run is a handler that pumps events.
        QTimer::singleShot(0, &window, [&window, &start] { window.lesson().prepare(start.options); });
        return QCoreApplication::exec();
    }
    int status = 0;
    StartOptions options = start.options;
    // The sheet shows where an automatic run ends: no need to watch it get there.
    if (options.run && options.run->pace == Pace::Automatic) options.speed = 0;
    QTimer::singleShot(0, &window, [&] {
        window.lesson().prepare(options, [&] {
            const QString reason = writeWorksheetPdf(worksheetGraph(*window.ui().gamen), start.worksheet, start.answers);
            if (!reason.isEmpty()) {
                const QString path = QDir::toNativeSeparators(start.worksheet);
                std::fprintf(stderr, "%s: cannot write the worksheet %s: %s\nワークシート %s を書き出せませんでした：%s\n",
                             qPrintable(QCoreApplication::applicationName()), qPrintable(path), qPrintable(reason),
                             qPrintable(path), qPrintable(reason));
                status = 1;
            }
            window.endProgram();
        });
    });
    QCoreApplication::exec();
    return status;
}

}  // namespace lesson
