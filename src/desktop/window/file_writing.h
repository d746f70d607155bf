// Files that the lesson writes (the graph as a PNG, the worksheet as a PDF, from the print
// dialog too) are written whole or not at all, and only over regular files.
#pragma once

#include <QByteArray>
#include <QString>

class QFileDevice;

namespace lesson {

// Writes `content` to `path`: into a temporary file beside it, every write checked, renamed
// over `path` only once it is complete. On failure nothing is left behind and a file that
// was there stays as it was. A target that exists and is not a regular file (a device, a
// named pipe, a folder) is refused, never replaced. Returns the reason of a failure in
// Japanese, or an empty string.
QString writeWholeFile(const QByteArray& content, const QString& path);

// Why `file` failed, in Japanese where the system's reason is one a user meets.
QString fileFailureReason(const QFileDevice& file);

}  // namespace lesson
