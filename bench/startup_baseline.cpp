// The start-up baseline: a bare Qt Widgets window of the lesson's size (1023 x 618) that
// quits after its first paint. Prints the monotonic time of that paint and its peak memory.
#include "support/harness.h"
#include "support/qt_bench.h"

#include <QApplication>
#include <QWidget>

#include <cstdio>

int main(int argc, char** argv) {
    bench::useOffscreenUnlessSet();
    QApplication app(argc, argv);
    QWidget window;
    window.setFixedSize(1023, 618);
    long long paintedAt = 0;
    bench::FirstPaintProbe probe(window, [&] {
        paintedAt = bench::monotonicNs();
        QCoreApplication::quit();
    });
    window.show();
    const int status = app.exec();
    std::printf("%lld %ld\n", paintedAt, bench::peakResidentKiB());
    return status;
}
