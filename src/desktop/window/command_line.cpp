#include "desktop/window/command_line.h"

#include "core/runs/start_options.h"
#include "desktop/seam/display_opening.h"
#include "desktop/seam/qt_values.h"
#include "desktop/window/prepared_start.h"

#include <QCoreApplication>
#include <QFile>
#include <QLocale>

#include <algorithm>
#include <cstdio>
#include <utility>

namespace lesson {

namespace {

QList<QByteArray> bytesOf(int argc, char* argv[]) {
    QList<QByteArray> bytes;
    for (int i = 0; i < argc; ++i) bytes << QByteArray(argv[i]);
    return bytes;
}

QStringList textOf(const QList<QByteArray>& bytes) {
    QStringList text;
    for (const QByteArray& argument : bytes) text << QFile::decodeName(argument);
    return text;
}

QString shown(const QString& text) { return QString::fromStdString(shownText(text.toStdString())); }

// QCommandLineParser's refusal in our words: it names no option to us but an unknown one.
void refuseParse(const QCommandLineParser& parser, const QStringList& arguments,
                 const QList<QCommandLineOption>& withValues) {
    if (!parser.unknownOptionNames().isEmpty()) {
        const QString name = shown(parser.unknownOptionNames().first());
        refuseArguments(QStringLiteral("Unknown option '%1'.").arg(name),
                        QStringLiteral("「%1」というオプションはありません。").arg(name));
        return;
    }
    const auto takesValue = [&](const QString& name) {
        return std::any_of(withValues.begin(), withValues.end(),
                           [&](const QCommandLineOption& o) { return o.names().contains(name); });
    };
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString& argument = arguments[i];
        if (argument == QLatin1String("--")) break;
        if (!argument.startsWith(QLatin1String("--"))) continue;
        const QString name = argument.mid(2).section(QLatin1Char('='), 0, 0);
        const bool withEquals = argument.contains(QLatin1Char('='));
        if (takesValue(name) && !withEquals) {
            if (i + 1 == arguments.size()) {
                refuseArguments(QStringLiteral("Missing value after '--%1'.").arg(shown(name)),
                                QStringLiteral("--%1 のあとに値がありません。").arg(shown(name)));
                return;
            }
            ++i;  // its value
        } else if (!takesValue(name) && withEquals) {
            refuseArguments(QStringLiteral("Unexpected value after '--%1'.").arg(shown(name)),
                            QStringLiteral("--%1 は値をとりません。").arg(shown(name)));
            return;
        }
    }
    const QString error = shown(parser.errorText());
    refuseArguments(error, QStringLiteral("コマンドラインの引数を読めませんでした（%1）。").arg(error));
}

}  // namespace

bool japaneseMessages() { return QLocale::system().language() == QLocale::Japanese; }

void refuseArguments(const QString& english, const QString& japanese) {
    const QString name = QCoreApplication::applicationName();
    const QString message =
        japaneseMessages()
            ? QStringLiteral("%1: %2\n使い方は %1 --help で見られます。\n").arg(name, japanese)
            : QStringLiteral("%1: %2\n%3\nTry '%1 --help' for more information.\n").arg(name, english, japanese);
    std::fputs(message.toLocal8Bit().constData(), stderr);
}

void refuseArguments(const OptionRefusal& refusal) {
    refuseArguments(QString::fromStdString(englishMessage(refusal, OptionSpelling::CommandLine)),
                    qs(japaneseMessage(refusal, OptionSpelling::CommandLine)));
}

CommandLine::CommandLine(int argc, char* argv[]) : CommandLine(bytesOf(argc, argv)) {}

CommandLine::CommandLine(QList<QByteArray> bytes)
    : arguments(textOf(bytes)),
      help(parser.addHelpOption()),
      version(parser.addVersionOption()),
      fullscreen(QStringLiteral("fullscreen"),
                 QStringLiteral("Start in full screen, as for a projector (F11 toggles full screen, Escape leaves it).")),
      bytes_(std::move(bytes)),
      japanese_(japaneseMessages()) {
    parser.setApplicationDescription(
        QStringLiteral("A maths lesson on using linear functions: the distance-time graphs of\n"
                       "two walkers and a bus on their way from the park to the station."));
    // In English for the parser: --help-all lists them among Qt's own options, in English.
    options_ = QList<QCommandLineOption>{fullscreen} + preparedStartOptions(false);
    for (const QCommandLineOption& option : options_) parser.addOption(option);
}

bool CommandLine::parse() {
    QList<QCommandLineOption> withValues;
    for (const QCommandLineOption& option : options_)
        if (!option.valueName().isEmpty()) withValues << option;
    const QStringList ours = withoutQtOptions(arguments);
    if (!parser.parse(ours)) {
        refuseParse(parser, ours, withValues);
        return false;
    }
    if (!parser.positionalArguments().isEmpty()) {
        const QString argument = shown(parser.positionalArguments().first());
        refuseArguments(QStringLiteral("Unexpected argument '%1'.").arg(argument),
                        QStringLiteral("「%1」という引数は使えません。").arg(argument));
        return false;
    }
    // Given twice, neither wins: which file, which run did the teacher mean?
    const QStringList found = parser.optionNames();
    for (const QCommandLineOption& option : options_) {
        const QString name = option.names().first();
        if (found.count(name) > 1) {
            refuseArguments(givenTwice(name.toStdString()));
            return false;
        }
    }
    return true;
}

bool CommandLine::answered() {
    if (parser.isSet(QStringLiteral("help-all"))) {
        // Qt lists its own options from process() alone; it exits with status 0.
        parser.process(withoutQtOptions(arguments));
        return true;
    }
    if (parser.isSet(help)) {
        std::fputs((japanese_ ? japaneseHelp() : parser.helpText()).toLocal8Bit().constData(), stdout);
        return true;
    }
    if (parser.isSet(version)) {
        std::printf("%s %s\n", qPrintable(QCoreApplication::applicationName()),
                    qPrintable(QCoreApplication::applicationVersion()));
        return true;
    }
    return false;
}

QByteArray CommandLine::unreadableValue(const QString& option) const {
    if (!parser.isSet(option)) return {};
    const QString value = parser.value(option);
    const QByteArray withEquals = "--" + option.toLatin1() + '=';
    for (const QByteArray& argument : bytes_) {
        if (QFile::encodeName(QFile::decodeName(argument)) == argument) continue;
        // The value is an argument of its own, or follows "--option=".
        if (QFile::decodeName(argument) == value) return argument;
        if (argument.startsWith(withEquals) && QFile::decodeName(argument.mid(withEquals.size())) == value)
            return argument.mid(withEquals.size());
    }
    return {};
}

QString CommandLine::japaneseHelp() const {
    struct Entry {
        QString names, description;
    };
    QList<Entry> entries{{QStringLiteral("-h, --help"), QStringLiteral("この説明を表示する。")},
                         {QStringLiteral("--help-all"), QStringLiteral("Qt のオプションも含めて説明を表示する（英語）。")},
                         {QStringLiteral("-v, --version"), QStringLiteral("バージョンを表示する。")}};
    QCommandLineOption japaneseFullscreen(fullscreen.names(),
                                          QStringLiteral("全画面で始める（プロジェクター向け。F11 で\n"
                                                         "切り替え、Escape で戻る）。"));
    for (const QCommandLineOption& option : QList<QCommandLineOption>{japaneseFullscreen} + preparedStartOptions(true)) {
        QString names = QStringLiteral("--") + option.names().first();
        if (!option.valueName().isEmpty()) names += QStringLiteral(" <%1>").arg(option.valueName());
        entries.push_back({names, option.description()});
    }
    qsizetype width = 0;
    for (const Entry& entry : entries) width = std::max(width, entry.names.size());
    const QString indent(width + 4, QLatin1Char(' '));
    QString text = QStringLiteral("使い方: %1 [オプション]\n").arg(QCoreApplication::applicationName());
    text += QStringLiteral("１次関数の利用 — 公園から駅へ：公園から駅へ向かう2人とバスの、\n"
                           "道のりと時間のグラフを1分ずつ描く授業。\n\nオプション:\n");
    for (const Entry& entry : entries) {
        // Descriptions are broken by hand: Japanese text is twice as wide as it is long.
        const QString description = QString(entry.description).replace(QLatin1Char('\n'), QLatin1Char('\n') + indent);
        text += QStringLiteral("  ") + entry.names.leftJustified(width + 2) + description + QLatin1Char('\n');
    }
    return text;
}

}  // namespace lesson
