// The start-up baseline: a bare Qt Widgets window of the lesson's size (1023 x 618) that
// quits after its first paint. Prints the monotonic time of that paint and its peak memory.
// With the argument "text" it also shows one line of Japanese text: a reference for what
// merely starting the font machinery costs, which the bare window never does.
#include "support/harness.h"
#include "support/qt_bench.h"

#include <QApplication>
#include <QLabel>
#include <QWidget>

#include <cstdio>
#include <cstring>

int main(int argc, char** argv) {
    bench::useOffscreenUnlessSet();
    const bool withText = argc > 1 && std::strcmp(argv[1], "text") == 0;
    QApplication app(argc, argv);
    QWidget window;
    window.setFixedSize(1023, 618);
    if (withText) {
        auto* label = new QLabel(QString::fromUtf16(u"１次関数の利用"), &window);
        QFont font(QStringLiteral("IPAPGothic"));
        font.setPixelSize(35);
        label->setFont(font);
        label->move(8, 8);
    }
    return bench::showUntilFirstPaint(window, window);
}
