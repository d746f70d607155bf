#include "support/qt_bench.h"

#include "support/harness.h"

#include <QCoreApplication>
#include <QEvent>
#include <QEventLoop>
#include <QTimer>
#include <QWidget>
#include <QtGlobal>

#include <cstdio>
#include <fstream>
#include <string>

#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#endif

namespace bench {

namespace {

// Under callgrind, the counts up to the first paint go to a file of their own, so that the
// teardown (where Qt may still start fontconfig) stays out of them. Outside valgrind: nothing.
void markFirstPaintForCallgrind() {
#if __has_include(<valgrind/callgrind.h>)
    CALLGRIND_DUMP_STATS_AT("first paint");
#endif
}

}  // namespace

void useOffscreenUnlessSet() {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
}

void settle(int ms) {
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

FirstPaintProbe::FirstPaintProbe(QWidget& watched, std::function<void()> done) : done_(std::move(done)) {
    watched.installEventFilter(this);
}

bool FirstPaintProbe::eventFilter(QObject* watched, QEvent* event) {
    if (!seen_ && event->type() == QEvent::Paint) {
        seen_ = true;
        QTimer::singleShot(0, this, [this] {
            markFirstPaintForCallgrind();
            done_();
        });
    }
    return QObject::eventFilter(watched, event);
}

long peakResidentKiB() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmHWM:", 0) == 0) return std::stol(line.substr(6));
    return -1;
}

int showUntilFirstPaint(QWidget& window, QWidget& watched) {
    long long paintedAt = 0;
    FirstPaintProbe probe(watched, [&] {
        paintedAt = monotonicNs();
        QCoreApplication::quit();
    });
    window.show();
    const int status = QCoreApplication::exec();
    std::printf("%lld %ld\n", paintedAt, peakResidentKiB());
    return status;
}

}  // namespace bench
