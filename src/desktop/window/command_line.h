// The desktop's command line: its options, --help and --version, and every refusal of the
// arguments on standard error. Under a Japanese locale --help and the refusals are in
// Japanese; elsewhere --help is in English and a refusal in English, then Japanese.
#pragma once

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

struct CommandLine {
    CommandLine();

    QCommandLineParser parser;
    QCommandLineOption help;
    QCommandLineOption version;
    QCommandLineOption fullscreen;

    // False, with a message on standard error, when the arguments are not ours or one of our
    // options is given more than once.
    bool parse(const QStringList& arguments);
    // --help, --help-all and --version: the answer on standard output.
    bool answered();

private:
    QString japaneseHelp() const;

    const bool japanese_;
    QList<QCommandLineOption> options_;  // the lesson's, after --help and --version
};

}  // namespace lesson
