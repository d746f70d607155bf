#include "desktop/window/prepared_start.h"

#include "core/runs/scenarios.h"
#include "desktop/look/look.h"
#include "desktop/window/main_window.h"
#include "desktop/window/worksheet.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTimer>

#include <cstdio>
#include <cstring>

namespace lesson {

namespace {

const QString worksheetOption = QStringLiteral("worksheet");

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
    return start;
}

bool worksheetNameReadsBack(int argc, char* argv[]) {
    for (int i = 1; i < argc; ++i) {
        const char* name = nullptr;
        if (std::strcmp(argv[i], "--worksheet") == 0 && i + 1 < argc)
            name = argv[i + 1];
        else if (std::strncmp(argv[i], "--worksheet=", 12) == 0)
            name = argv[i] + 12;
        if (!name) continue;
        const QByteArray bytes(name);
        if (QFile::encodeName(QFile::decodeName(bytes)) == bytes) continue;
        complain(QStringLiteral("--worksheet: the file name '%1' is not valid UTF-8; give it in UTF-8.\n"
                                "--worksheet のファイル名「%1」に UTF-8 として読めない文字があります。UTF-8 の名前を指定してください。")
                     .arg(QString::fromUtf8(bytes.toPercentEncoding("/._-~+,=:@"))));
        return false;
    }
    return true;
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
    // Not written until it is: a signal or a closed window before the scene stands ends the
    // program without a sheet, and that is no success.
    bool written = false;
    bool failed = false;
    StartOptions options = start.options;
    // The sheet shows where an automatic run ends: no need to watch it get there.
    if (options.run && options.run->pace == Pace::Automatic) options.speed = 0;
    const QString path = QDir::toNativeSeparators(start.worksheet);
    QTimer::singleShot(0, &window, [&] {
        window.lesson().prepare(options, [&] {
            const QString reason = writeWorksheetPdf(worksheetGraph(window), start.worksheet);
            if (reason.isEmpty()) {
                written = true;
            } else {
                std::fprintf(stderr, "%s: cannot write the worksheet %s\nワークシート %s を書き出せませんでした：%s\n",
                             qPrintable(QCoreApplication::applicationName()), qPrintable(path), qPrintable(path),
                             qPrintable(reason));
                failed = true;
            }
            window.endProgram();
        });
    });
    QCoreApplication::exec();
    if (written) return 0;
    if (!failed)
        std::fprintf(stderr, "%s: ended before the worksheet %s was written\nワークシート %s を書き出す前に終了しました。\n",
                     qPrintable(QCoreApplication::applicationName()), qPrintable(path), qPrintable(path));
    return 1;
}

}  // namespace lesson
