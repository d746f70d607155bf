#include "desktop/seam/qt_platform.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>

#include <chrono>

namespace lesson {

std::int32_t QtPlatform::tickCount() {
    const auto now = std::chrono::steady_clock::now().time_since_epoch();
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(now).count();
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(ms));
}

void QtPlatform::doEvents(int maxBlockMs) {
    if (maxBlockMs == 0) {
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        return;
    }
    // Block in the event dispatcher instead of spinning. A timer of our own wakes it at the
    // deadline; it lives on this frame, so a nested wait has its own and none outlives it.
    QTimer deadline;
    if (maxBlockMs > 0) {
        deadline.setTimerType(Qt::PreciseTimer);
        deadline.setSingleShot(true);
        deadline.start(maxBlockMs);
    }
    QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
}

void QtPlatform::quit() { QCoreApplication::exit(0); }

}  // namespace lesson
