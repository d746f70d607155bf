// The lesson's side of the start-up benchmark: the program's own start (as main.cpp does it)
// up to the first paint of the whole window with the graph frame on gamen, then quit.
// Prints the monotonic time of that paint and its peak memory, as the baseline does.
#include "platform/qt/look.h"
#include "platform/qt/qt_platform.h"
#include "support/harness.h"
#include "support/qt_bench.h"
#include "window/main_window.h"

#include <QApplication>

#include <cstdio>

int main(int argc, char** argv) {
    bench::useOffscreenUnlessSet();
    QApplication app(argc, argv);
    lesson::configureApplication(app);
    lesson::QtPlatform platform;
    lesson::Form1 window(platform);
    return bench::showUntilFirstPaint(window, *window.ui().gamen);
}
