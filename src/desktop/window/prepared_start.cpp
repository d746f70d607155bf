#include "desktop/window/prepared_start.h"

#include "core/runs/scenarios.h"
#include "desktop/look/look.h"
#include "desktop/window/command_line.h"
#include "desktop/window/main_window.h"
#include "desktop/window/worksheet.h"

#include <QByteArray>
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace lesson {

namespace {

const QString worksheetOption = QStringLiteral("worksheet");
const QString answersOption = QStringLiteral("answers");

// A message in English, a line break, then in Japanese: said as every refusal of the
// arguments is, in the user's language.
void complain(const QString& message) {
    refuseArguments(message.section(QLatin1Char('\n'), 0, 0), message.section(QLatin1Char('\n'), 1));
}

}  // namespace

QList<QCommandLineOption> preparedStartOptions(bool japanese) {
    QList<QCommandLineOption> options;
    for (const StartOption& option : startOptions())
        options << QCommandLineOption(QString::fromLatin1(option.name),
                                      japanese ? qs(option.helpJapanese)
                                               : QStringLiteral("At start: %1.").arg(QString::fromUtf8(option.takes)),
                                      QString::fromLatin1(option.valueName));
    options << QCommandLineOption(worksheetOption,
                                  japanese ? QStringLiteral("上のオプションで用意した場面のワークシートを\n"
                                                            "FILE.pdf（PDF）に書き出す。ウィンドウは開かない。")
                                           : QStringLiteral("Write the worksheet of the scene that the options above "
                                                            "prepare to FILE (PDF), without opening a window."),
                                  QStringLiteral("FILE.pdf"));
    options << QCommandLineOption(answersOption,
                                  japanese ? QStringLiteral("--worksheet と一緒に：解答つきワークシート（表・式・変域を\n"
                                                            "書き入れたもの）を書き出す。")
                                           : QStringLiteral("With --worksheet: write the answer key, the same sheet "
                                                            "with the table, each equation and its domain filled in."));
    return options;
}

std::optional<PreparedStart> preparedStartFrom(const CommandLine& commandLine) {
    const QCommandLineParser& parser = commandLine.parser;
    // In the order given, as a link gives them: the same options, judged by the same rules.
    std::vector<GivenOption> given;
    const QStringList found = parser.optionNames();
    for (qsizetype i = 0; i < found.size(); ++i) {
        const QString& name = found[i];
        const bool ours = std::any_of(startOptions().begin(), startOptions().end(),
                                      [&](const StartOption& o) { return name == QLatin1String(o.name); });
        // The n-th time a name is found, its n-th value.
        if (ours) given.push_back({name.toStdString(), parser.values(name).value(found.first(i).count(name)).toStdString()});
    }
    const auto read = readStartOptions(given);
    if (const auto* refused = std::get_if<OptionRefusal>(&read)) {
        refuseArguments(*refused);
        return std::nullopt;
    }
    PreparedStart start;
    start.options = std::get<StartOptions>(read);
    if (parser.isSet(worksheetOption)) {
        start.worksheet = parser.value(worksheetOption);
        if (start.worksheet.isEmpty()) {
            complain(QStringLiteral("--worksheet: needs the name of the PDF file to write.\n"
                                    "--worksheet には書き出す PDF ファイルの名前を指定してください。"));
            return std::nullopt;
        }
        if (const QByteArray bytes = commandLine.unreadableValue(worksheetOption); !bytes.isEmpty()) {
            complain(QStringLiteral("--worksheet: the file name '%1' is not valid UTF-8; give it in UTF-8.\n"
                                    "--worksheet のファイル名「%1」に UTF-8 として読めない文字があります。UTF-8 の名前を指定してください。")
                         .arg(QString::fromUtf8(bytes.toPercentEncoding("/._-~+,=:@"))));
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

void needNoDisplayForWorksheet(const PreparedStart& start) {
    if (!start.worksheet.isEmpty() && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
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
            const QString reason = writeWorksheetPdf(worksheetGraph(window), start.worksheet, start.answers);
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
