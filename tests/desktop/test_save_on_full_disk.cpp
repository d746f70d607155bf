// Saving onto a nearly full disk: on a small tmpfs with a few KB left, the graph's PNG, the
// worksheet that --worksheet writes and the worksheet printed to a file from the print
// dialog all fail with a Japanese message saying that the disk is full (the program with
// exit status 1), nothing is left behind and the file that was there stays whole. The tmpfs is mounted in a private mount namespace
// (as root, or in a user namespace of its own); where neither is allowed the test is skipped.
#include "support/lesson_fixture.h"
#include "support/test_main.h"
#include "desktop/window/graph_picture.h"
#include "desktop/window/worksheet.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <unistd.h>

using namespace lesson::testing;

namespace {

std::string mountPoint;  // the tmpfs, empty when none could be mounted
std::string whyNoMount;

bool writeTo(const char* file, const std::string& text) {
    const int fd = ::open(file, O_WRONLY);
    if (fd < 0) return false;
    const bool written = ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
    ::close(fd);
    return written;
}

// Before any thread exists (a user namespace wants a process of one thread).
void mountSmallTmpfs() {
    char folder[] = "/tmp/pts-full-disk-XXXXXX";
    if (!::mkdtemp(folder)) {
        whyNoMount = std::strerror(errno);
        return;
    }
    const uid_t uid = ::getuid();
    const gid_t gid = ::getgid();
    if (::unshare(CLONE_NEWNS) != 0) {
        if (::unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0) {
            whyNoMount = std::string("neither a mount namespace nor a user namespace is allowed here: ") +
                         std::strerror(errno);
            ::rmdir(folder);
            return;
        }
        writeTo("/proc/self/setgroups", "deny");
        writeTo("/proc/self/uid_map", "0 " + std::to_string(uid) + " 1");
        writeTo("/proc/self/gid_map", "0 " + std::to_string(gid) + " 1");
    }
    // Private, so that the tmpfs is seen by this process only.
    if (::mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
        ::mount("pts-full-disk", folder, "tmpfs", 0, "size=256k,mode=0777") != 0) {
        whyNoMount = std::string("cannot mount a tmpfs: ") + std::strerror(errno);
        ::rmdir(folder);
        return;
    }
    mountPoint = folder;
}

// Fills the file system of `folder` up to `bytesLeft` (a multiple of its 4 KB pages).
bool fillLeaving(const QString& folder, qint64 bytesLeft) {
    QFile filler(folder + "/filler");
    if (!filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) return false;
    const QByteArray page(4096, 'x');
    qint64 size = 0;
    while (filler.write(page) == page.size()) size += page.size();
    return size >= bytesLeft && filler.resize(size - bytesLeft);
}

QStringList entries(const QString& folder) {
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
}

QByteArray contentOf(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A worksheet of a scene, about 150 KB: larger than the room that the cases leave.
const QStringList scene{"--run", "ab2", "--minute", "30", "--show", "iti,atai2,jikan,atai"};

// A PDF that poppler reads whole: it ends with its trailer.
bool wholePdf(const QByteArray& content) {
    return content.startsWith("%PDF-") && content.trimmed().endsWith("%%EOF");
}

}  // namespace

class SaveOnFullDiskTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() {
        if (mountPoint.empty()) QSKIP(qPrintable("no small file system to fill: " + QString::fromStdString(whyNoMount)));
    }
    void cleanup() {
        for (const QString& name : entries(QString::fromStdString(mountPoint)))
            QFile::remove(QString::fromStdString(mountPoint) + "/" + name);
    }

    void fullDiskKeepsTheOldPicture_data() {
        QTest::addColumn<int>("kilobytesLeft");
        for (int left : {0, 4, 8, 12, 16}) QTest::addRow("%d KB left", left) << left;
    }
    void fullDiskKeepsTheOldPicture() {
        QFETCH(int, kilobytesLeft);
        const QString folder = QString::fromStdString(mountPoint);
        const QString path = folder + "/graph.png";
        QImage old(8, 8, QImage::Format_RGB32);
        old.fill(Qt::red);
        QVERIFY(lesson::savePng(old, path).isEmpty());
        QFile oldFile(path);
        QVERIFY(oldFile.open(QIODevice::ReadOnly));
        const QByteArray oldContent = oldFile.readAll();
        oldFile.close();

        LessonFixture f;
        f.setSpeed("0");
        LessonFixture::click(f.form.ui().ab1);
        auto& picture = *f.form.findChild<lesson::GraphPicture*>();
        QVERIFY(fillLeaving(folder, kilobytesLeft * 1024));
        picture.saveAs();
        emit picture.fileDialog()->fileSelected(path);

        QMessageBox* message = picture.failureMessage();
        QVERIFY(message && message->isVisible());
        QVERIFY2(message->informativeText().contains("ディスクがいっぱいです"), qPrintable(message->informativeText()));
        QVERIFY(oldFile.open(QIODevice::ReadOnly));
        QCOMPARE(oldFile.readAll(), oldContent);
        QCOMPARE(entries(folder), (QStringList{"filler", "graph.png"}));
    }

    // --worksheet onto the nearly full disk: exit status 1 and the reason in Japanese; an old
    // sheet stays as it was, a new one is not made at all.
    void worksheetOnAFullDisk_data() {
        QTest::addColumn<int>("kilobytesLeft");
        QTest::addColumn<bool>("oldSheet");
        QTest::newRow("over a sheet, 0 KB left") << 0 << true;
        QTest::newRow("over a sheet, 56 KB left") << 56 << true;
        QTest::newRow("a new sheet, 20 KB left") << 20 << false;
        QTest::newRow("a new sheet, 0 KB left") << 0 << false;
    }
    void worksheetOnAFullDisk() {
        QFETCH(int, kilobytesLeft);
        QFETCH(bool, oldSheet);
        const QString folder = QString::fromStdString(mountPoint);
        const QString path = folder + "/sheet.pdf";
        QProcess program;
        if (oldSheet) {
            program.start(PTS_PROGRAM, QStringList(scene) << "--worksheet" << path);
            QVERIFY(program.waitForFinished(120000));
            QCOMPARE(program.exitCode(), 0);
        }
        const QByteArray old = contentOf(path);
        QCOMPARE(wholePdf(old), oldSheet);
        QVERIFY(fillLeaving(folder, kilobytesLeft * 1024));

        program.start(PTS_PROGRAM, QStringList(scene) << "--worksheet" << path);
        QVERIFY(program.waitForFinished(120000));
        const QString error = QString::fromUtf8(program.readAllStandardError());
        QCOMPARE(program.exitStatus(), QProcess::NormalExit);
        QVERIFY2(program.exitCode() == 1, qPrintable(error));
        QVERIFY2(error.contains("ワークシート " + path + " を書き出せませんでした") && error.contains("ディスクがいっぱいです"),
                 qPrintable(error));
        QCOMPARE(contentOf(path), old);
        QCOMPARE(entries(folder), oldSheet ? (QStringList{"filler", "sheet.pdf"}) : (QStringList{"filler"}));
    }

    // Printed to a file from the print dialog onto the nearly full disk: a message in
    // Japanese, and the old file kept or none made.
    void printToFileOnAFullDisk_data() {
        QTest::addColumn<int>("kilobytesLeft");
        QTest::addColumn<bool>("oldSheet");
        QTest::newRow("over a sheet, 16 KB left") << 16 << true;
        QTest::newRow("a new sheet, 48 KB left") << 48 << false;
    }
    void printToFileOnAFullDisk() {
        QFETCH(int, kilobytesLeft);
        QFETCH(bool, oldSheet);
        const QString folder = QString::fromStdString(mountPoint);
        const QString path = folder + "/sheet.pdf";
        LessonFixture f;
        f.setSpeed("0");
        LessonFixture::click(f.form.ui().ab1);
        if (oldSheet) QCOMPARE(lesson::writeWorksheetPdf(lesson::worksheetGraph(f.form), path), QString());
        const QByteArray old = contentOf(path);
        QVERIFY(fillLeaving(folder, kilobytesLeft * 1024));

        auto& picture = *f.form.findChild<lesson::GraphPicture*>();
        picture.printer().setOutputFileName(path);  // 「PDF ファイルに出力」 in the dialog
        picture.printWorksheet();
        QVERIFY(picture.printDialog() && picture.printDialog()->isVisible());
        picture.printDialog()->accept();

        QMessageBox* message = picture.failureMessage();
        QVERIFY(message && message->isVisible());
        QCOMPARE(message->text(), QString("ワークシートを PDF ファイルに保存できませんでした。"));
        QVERIFY2(message->informativeText().contains(path) && message->informativeText().contains("ディスクがいっぱいです"),
                 qPrintable(message->informativeText()));
        QCOMPARE(contentOf(path), old);
        QCOMPARE(entries(folder), oldSheet ? (QStringList{"filler", "sheet.pdf"}) : (QStringList{"filler"}));
    }

    // With room enough the same picture is saved whole: the test's picture is larger than
    // the room that the cases above leave.
    void roomEnoughSaves() {
        const QString path = QString::fromStdString(mountPoint) + "/graph.png";
        LessonFixture f;
        f.setSpeed("0");
        LessonFixture::click(f.form.ui().ab1);
        const QImage shown = f.form.findChild<lesson::GraphPicture*>()->picture();
        QVERIFY(lesson::savePng(shown, path).isEmpty());
        QVERIFY(QFileInfo(path).size() > 16 * 1024);
        QVERIFY(QImage(path).convertToFormat(QImage::Format_RGB32) == shown.convertToFormat(QImage::Format_RGB32));
    }
};

int main(int argc, char** argv) {
    mountSmallTmpfs();
    const int status = lesson::testing::runTests<SaveOnFullDiskTest>(argc, argv);
    if (!mountPoint.empty()) {
        ::umount2(mountPoint.c_str(), MNT_DETACH);
        ::rmdir(mountPoint.c_str());
    }
    return status;
}
#include "test_save_on_full_disk.moc"
