// The lesson's side of the start-up benchmark: the program's own start (as main.cpp does it)
// up to the first paint of the whole window with the graph frame on gamen, then quit.
// Prints the monotonic time of that paint and its peak memory, as the baseline does.
#include "support/harness.h"
#include "support/lesson_bench.h"

#include <QApplication>

#include <cstdio>

int main(int argc, char** argv) {
    bench::LessonApplication app(argc, argv);
    lesson::QtPlatform platform;
    lesson::Form1 window(platform);
    return bench::showUntilFirstPaint(window, *window.ui().gamen);
}
