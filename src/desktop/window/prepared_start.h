// A lesson prepared on the command line: --speed, --show, --run and --minute (the core's table
// of start options, as a link gives them to the page) and --worksheet FILE.pdf, which writes
// the worksheet of that scene without opening a window (its answer key with --answers).
#pragma once

#include "core/runs/start_options.h"

#include <QCommandLineOption>
#include <QList>
#include <QString>

#include <optional>


namespace lesson {

class Form1;
struct CommandLine;

struct PreparedStart {
    StartOptions options;
    QString worksheet;  // empty: the window opens as usual
    bool answers = false;  // the worksheet's answer key
};

// The options, described in Japanese or in English.
QList<QCommandLineOption> preparedStartOptions(bool japanese);
// The options given on the parsed command line, or nothing, with a message on standard error,
// when one is refused. So is a file name given to --worksheet that is not valid in the
// system's encoding (UTF-8): Qt would read it as another name and write that.
std::optional<PreparedStart> preparedStartFrom(const CommandLine& commandLine);

// --worksheet needs no display: called before the application object, it picks Qt's
// offscreen platform for it (unless a platform is named).
void needNoDisplayForWorksheet(const PreparedStart& start);

// Runs the main loop; the prepared run starts in it as if clicked. With --worksheet the file
// is written once the scene stands and the program ends: 0, or 1 when it could not be written.
int runPrepared(Form1& window, const PreparedStart& start);

}  // namespace lesson
