// Saving the graph onto a nearly full disk: on a small tmpfs with 0 to 16 KB left, the save
// fails with a Japanese message saying that the disk is full, nothing is left behind and the
// picture that was there stays whole. The tmpfs is mounted in a private mount namespace
// (as root, or in a user namespace of its own); where neither is allowed the test is skipped.
#include "support/lesson_fixture.h"
#include "support/test_main.h"
#include "desktop/window/graph_picture.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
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
