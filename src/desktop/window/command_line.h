// The desktop's command line: its options, --help and --version, and every refusal of the
// arguments on standard error. Under a Japanese locale --help and the refusals are in
// Japanese; elsewhere --help is in English and a refusal in English, then Japanese.
#pragma once

#include <QByteArray>
#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QList>
#include <QString>
#include <QStringList>

namespace lesson {

struct OptionRefusal;

// The language of messages (LC_ALL, LC_MESSAGES, LANG, as Qt reads them) is Japanese.
bool japaneseMessages();

// A refusal of the arguments on standard error, with where to look for the options.
void refuseArguments(const QString& english, const QString& japanese);
void refuseArguments(const OptionRefusal& refusal);

// The command line the program was started with, read once, before any display is needed.
struct CommandLine {
    CommandLine(int argc, char* argv[]);

    const QStringList arguments;  // as given, Qt's own options included
    QCommandLineParser parser;
    QCommandLineOption help;
    QCommandLineOption version;
    QCommandLineOption fullscreen;

    // Judges the arguments without Qt's own options, which QApplication takes. False, with a
    // message on standard error, when they are not ours or one of our options is given more
    // than once.
    bool parse();
    // --help, --help-all and --version: the answer on standard output. --help-all lists Qt's
    // options too, so it needs the application object.
    bool answered();
    // The bytes of `option`'s value where they are no text in the system's encoding (Qt reads
    // them as another text); empty where they are.
    QByteArray unreadableValue(const QString& option) const;

private:
    explicit CommandLine(QList<QByteArray> bytes);
    QString japaneseHelp() const;

    const QList<QByteArray> bytes_;  // each argument as given
    const bool japanese_;
    QList<QCommandLineOption> options_;  // the lesson's, after --help and --version
};

}  // namespace lesson
