#include "desktop/window/file_writing.h"

#include <QFile>
#include <QSaveFile>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <vector>

#include <sys/stat.h>

namespace lesson {

namespace {

// What a target that exists is, where it is not a regular file; empty for a regular file or
// none at all. Followed through symbolic links, as the save writes to the link's target.
QString notARegularFile(const QString& path) {
    struct stat status {};
    if (::stat(QFile::encodeName(path).constData(), &status) != 0 || S_ISREG(status.st_mode)) return {};
    if (S_ISDIR(status.st_mode)) return QStringLiteral("フォルダー");
    if (S_ISCHR(status.st_mode) || S_ISBLK(status.st_mode)) return QStringLiteral("装置を表す特別なファイル");
    if (S_ISFIFO(status.st_mode)) return QStringLiteral("名前付きパイプ");
    if (S_ISSOCK(status.st_mode)) return QStringLiteral("ソケット");
    return QStringLiteral("ふつうのファイルでないもの");
}

// Beyond a file-size limit (ulimit -f) a write would end the program by SIGXFSZ, the file
// cut short; ignored, the write fails with EFBIG and the save is cancelled like any other.
void failWritesBeyondTheSizeLimit() {
    static const bool ignored = [] {
        struct sigaction action {};
        action.sa_handler = SIG_IGN;
        sigemptyset(&action.sa_mask);
        return ::sigaction(SIGXFSZ, &action, nullptr) == 0;
    }();
    (void)ignored;
}

}  // namespace

QString writeWholeFile(const QByteArray& content, const QString& path) {
    if (const QString what = notARegularFile(path); !what.isEmpty())
        return QStringLiteral("同じ名前の%1があり、ファイルで置き換えることはできません。別の名前を指定してください").arg(what);
    failWritesBeyondTheSizeLimit();

    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return fileFailureReason(file);
    // QSaveFile::commit() of Qt 6.4 does not see a short write (the disk full: a cut file
    // would replace the old one), so each step is checked here. Like write(2), a write may
    // take part of the data and no error: the rest is offered again, which fails with the
    // reason.
    qint64 written = 0;
    while (written < content.size()) {
        const qint64 taken = file.write(content.constData() + written, content.size() - written);
        if (taken <= 0) break;
        written += taken;
    }
    if (written != content.size() || !file.flush() || file.error() != QFileDevice::NoError) {
        const QString reason = fileFailureReason(file);
        file.cancelWriting();
        return reason;
    }
    if (!file.commit()) return fileFailureReason(file);
    return {};
}

QString fileFailureReason(const QFileDevice& file) {
    // Qt's text is the system's for errno: matched against the system's texts, it tells which.
    struct Known {
        std::vector<int> numbers;
        const char* reason;
    };
    static const Known known[] = {
        {{ENOSPC}, "保存先のディスクがいっぱいです。空きを作るか、別の場所に保存してください"},
        {{EDQUOT}, "保存先で使える容量の上限に達しました。空きを作るか、別の場所に保存してください"},
        {{EFBIG}, "ファイルの大きさの上限（ulimit -f）を超えるため書き込めません。上限を上げるか、管理者に相談してください"},
        {{EACCES, EPERM}, "この場所に書き込む権限がありません"},
        {{EROFS}, "保存先は読み取り専用です"},
        {{ENOENT, ENOTDIR}, "保存先のフォルダーがありません"},
        {{EISDIR}, "同じ名前のフォルダーがあります"},
        {{ENAMETOOLONG}, "ファイルの名前が長すぎます"},
        {{EIO}, "保存先の装置で読み書きに失敗しました（USB メモリーが抜かれたなど）"},
        {{ENODEV, ENXIO}, "保存先の装置が見つかりません（USB メモリーが抜かれたなど）"},
    };
    const QString systemText = file.errorString();
    for (const Known& k : known)
        for (const int number : k.numbers)
            if (systemText == QString::fromLocal8Bit(std::strerror(number))) return QString::fromUtf8(k.reason);
    // Qt marks a full disk as a resource error when it writes.
    if (file.error() == QFileDevice::ResourceError) return QString::fromUtf8(known[0].reason);
    if (file.error() == QFileDevice::NoError) return QStringLiteral("ファイルを最後まで書き込めませんでした");
    return QStringLiteral("ファイルを書き込めませんでした（%1）").arg(systemText);
}

}  // namespace lesson
