// `park-to-station --worksheet FILE.pdf`, run as a teacher or a script runs it: only a regular
// file is ever replaced (a device, a named pipe, a folder or a socket of that name is refused,
// named in Japanese, and left as it was); beyond a file-size limit the sheet is refused, not
// cut short; and once the sheet is complete, a SIGTERM (a logout racing the end) no longer
// changes the exit status 0, while one that ends it before the sheet is written is no success.
#include "support/test_main.h"

#include "core/runs/start_options.h"
#include "desktop/seam/qt_platform.h"
#include "desktop/window/main_window.h"
#include "desktop/window/prepared_start.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <cerrno>
#include <csignal>
#include <cstring>

#include <poll.h>
#include <spawn.h>
#include <sys/inotify.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

const QStringList scene{"--run", "a2", "--minute", "12", "--show", "iti,atai2,jikan,atai"};

QByteArray contentOf(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool wholePdf(const QByteArray& content) { return content.startsWith("%PDF-") && content.trimmed().endsWith("%%EOF"); }

// The kind of what is at `path`, as stat(2) tells it ("missing" when nothing is there).
QString kindOf(const QString& path) {
    struct stat status {};
    if (::lstat(QFile::encodeName(path).constData(), &status) != 0) return "missing";
    if (S_ISREG(status.st_mode)) return "file";
    if (S_ISDIR(status.st_mode)) return "folder";
    if (S_ISCHR(status.st_mode)) return QString("device %1,%2").arg(major(status.st_rdev)).arg(minor(status.st_rdev));
    if (S_ISFIFO(status.st_mode)) return "fifo";
    if (S_ISSOCK(status.st_mode)) return "socket";
    return "other";
}

bool makeNode(const QString& kind, const QString& path) {
    const QByteArray name = QFile::encodeName(path);
    if (kind == "fifo") return ::mkfifo(name.constData(), 0600) == 0;
    if (kind == "folder") return ::mkdir(name.constData(), 0700) == 0;
    if (kind == "device 1,3") return ::mknod(name.constData(), S_IFCHR | 0600, makedev(1, 3)) == 0;
    if (kind == "device 1,7") return ::mknod(name.constData(), S_IFCHR | 0600, makedev(1, 7)) == 0;
    if (kind == "socket") {
        // Left bound: the name stays a socket once the descriptor goes.
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        if (fd < 0 || name.size() >= static_cast<qsizetype>(sizeof address.sun_path)) return false;
        std::memcpy(address.sun_path, name.constData(), name.size());
        const bool bound = ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
        ::close(fd);
        return bound;
    }
    return false;
}

}  // namespace

class WorksheetCommandTest : public QObject {
    Q_OBJECT

private slots:
    void notARegularFileIsRefused_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("named");  // how the message names it
        QTest::newRow("a named pipe") << "fifo" << "名前付きパイプ";
        QTest::newRow("a folder") << "folder" << "フォルダー";
        QTest::newRow("a socket") << "socket" << "ソケット";
        // As /dev/null and /dev/full, made in a scratch folder where root can make them.
        QTest::newRow("a device as /dev/null") << "device 1,3" << "装置を表す特別なファイル";
        QTest::newRow("a device as /dev/full") << "device 1,7" << "装置を表す特別なファイル";
    }
    void notARegularFileIsRefused() {
        QFETCH(QString, kind);
        QFETCH(QString, named);
        QTemporaryDir scratch;
        QString path = scratch.filePath("sheet.pdf");
        if (!makeNode(kind, path)) {
            // Without root, the system's own device: a user cannot replace it, so a failed
            // refusal would harm nothing (as root it would replace the node).
            if (!kind.startsWith("device") || ::getuid() == 0)
                QFAIL(qPrintable("cannot make " + kind + ": " + QString::fromLocal8Bit(std::strerror(errno))));
            path = kind == "device 1,3" ? "/dev/null" : "/dev/full";
        }
        QProcess program;
        program.start(PTS_PROGRAM, QStringList(scene) << "--worksheet" << path);
        QVERIFY(program.waitForFinished(120000));
        const QString error = QString::fromUtf8(program.readAllStandardError());
        QCOMPARE(program.exitStatus(), QProcess::NormalExit);
        QVERIFY2(program.exitCode() == 1, qPrintable(error));
        QVERIFY2(error.contains("ワークシート " + path + " を書き出せませんでした") && error.contains("同じ名前の" + named + "があり"),
                 qPrintable(error));
        QCOMPARE(kindOf(path), kind);
        const QStringList left =
            QDir(scratch.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
        QCOMPARE(left, path.startsWith(scratch.path()) ? QStringList{"sheet.pdf"} : QStringList{});
    }

    // Under a file-size limit (ulimit -f 64, in KB) smaller than the sheet: refused with the
    // reason, an old sheet kept, instead of a cut file or the program killed by SIGXFSZ.
    void fileSizeLimit_data() {
        QTest::addColumn<bool>("oldSheet");
        QTest::addColumn<QStringList>("extra");
        QTest::newRow("a new sheet") << false << QStringList();
        QTest::newRow("over a sheet") << true << QStringList();
        // The key goes through the same writer.
        QTest::newRow("the answer key over a sheet") << true << QStringList{"--answers"};
    }
    void fileSizeLimit() {
        QFETCH(bool, oldSheet);
        QFETCH(QStringList, extra);
        QTemporaryDir scratch;
        const QString path = scratch.filePath("sheet.pdf");
        QProcess program;
        if (oldSheet) {
            program.start(PTS_PROGRAM, QStringList(scene) << "--worksheet" << path);
            QVERIFY(program.waitForFinished(120000));
            QCOMPARE(program.exitCode(), 0);
        }
        const QByteArray old = contentOf(path);
        QVERIFY(!oldSheet || old.size() > 64 * 1024);
        program.setChildProcessModifier([] {
            const rlimit limit{64 * 1024, 64 * 1024};
            ::setrlimit(RLIMIT_FSIZE, &limit);
        });
        program.start(PTS_PROGRAM, QStringList(scene) << "--worksheet" << path << extra);
        QVERIFY(program.waitForFinished(120000));
        const QString error = QString::fromUtf8(program.readAllStandardError());
        QCOMPARE(program.exitStatus(), QProcess::NormalExit);
        QVERIFY2(program.exitCode() == 1, qPrintable(error));
        QVERIFY2(error.contains("ファイルの大きさの上限"), qPrintable(error));
        QCOMPARE(contentOf(path), old);
        QCOMPARE(QDir(scratch.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                 oldSheet ? QStringList{"sheet.pdf"} : QStringList{});
    }

    // From the moment the complete sheet is in place under its name, SIGTERM after
    // SIGTERM until the program is gone, covering the whole way out: it still ends with 0.
    void termAfterTheSheetIsCompleteEndsWithZero() {
        QTemporaryDir scratch;
        const QString path = scratch.filePath("sheet.pdf");
        const int watch = ::inotify_init1(IN_CLOEXEC);
        QVERIFY(watch >= 0);
        QVERIFY(::inotify_add_watch(watch, QFile::encodeName(scratch.path()).constData(), IN_MOVED_TO | IN_CREATE) >= 0);

        QList<QByteArray> arguments{PTS_PROGRAM};
        const QStringList given = QStringList(scene) << "--worksheet" << path;
        for (const QString& argument : given) arguments << argument.toUtf8();
        std::vector<char*> argv;
        for (QByteArray& argument : arguments) argv.push_back(argument.data());
        argv.push_back(nullptr);
        pid_t pid = 0;
        QCOMPARE(::posix_spawn(&pid, PTS_PROGRAM, nullptr, nullptr, argv.data(), environ), 0);
        const int pidFd = static_cast<int>(::syscall(SYS_pidfd_open, pid, 0));
        QVERIFY(pidFd >= 0);

        // Until the sheet gets its name (or the program ends without it).
        bool complete = false;
        while (!complete) {
            pollfd fds[] = {{watch, POLLIN, 0}, {pidFd, POLLIN, 0}};
            QVERIFY(::poll(fds, 2, 120000) > 0);
            if (fds[1].revents) break;
            alignas(inotify_event) char buffer[4096];
            const ssize_t length = ::read(watch, buffer, sizeof buffer);
            for (ssize_t at = 0; at < length;) {
                const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
                // Renamed over an old sheet, or linked in whole from an unnamed temporary file.
                if ((event->mask & (IN_MOVED_TO | IN_CREATE)) && event->len && std::strcmp(event->name, "sheet.pdf") == 0) complete = true;
                at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
            }
        }
        int sent = 0;
        for (bool gone = false; complete && !gone;) {
            ::kill(pid, SIGTERM);
            ++sent;
            // Paced by the program's end: the next signal once a millisecond has passed without it.
            pollfd fd{pidFd, POLLIN, 0};
            gone = ::poll(&fd, 1, 1) > 0;
        }
        int status = 0;
        QCOMPARE(::waitpid(pid, &status, 0), pid);
        ::close(pidFd);
        ::close(watch);
        QVERIFY2(complete, "the sheet was never put in place");
        QVERIFY2(WIFEXITED(status), qPrintable(QString("ended by signal %1 after %2 SIGTERMs")
                                                  .arg(WIFSIGNALED(status) ? WTERMSIG(status) : 0)
                                                  .arg(sent)));
        QCOMPARE(WEXITSTATUS(status), 0);
        QVERIFY(wholePdf(contentOf(path)));
    }

    // Ended before the scene stands (a signal served, the window closed): no sheet, and
    // that is no success.
    void endedBeforeTheSheetIsNoSuccess() {
        QTemporaryDir scratch;
        lesson::QtPlatform platform;
        lesson::Form1 window(platform);
        lesson::PreparedStart start;
        start.options = std::get<lesson::StartOptions>(lesson::readFragment("run=a2&minute=12"));
        start.worksheet = scratch.filePath("sheet.pdf");
        // Posted first, so served first: as a SIGTERM that the loop serves before the run.
        QTimer::singleShot(0, &window, [&] { window.endProgram(); });
        QCOMPARE(lesson::runPrepared(window, start), 1);
        QVERIFY(!QFileInfo::exists(start.worksheet));
    }
};

int main(int argc, char** argv) { return lesson::testing::runTests<WorksheetCommandTest>(argc, argv); }
#include "test_worksheet_command.moc"
