// park-to-station: the lesson "１次関数の利用 — 公園から駅へ" in one window.
#include "platform/qt/look.h"
#include "platform/qt/qt_platform.h"
#include "window/main_window.h"

#include <QApplication>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    lesson::configureApplication(app);
    // Matches the window to its menu entry, also under Wayland.
    QGuiApplication::setDesktopFileName(QStringLiteral("io.github.parktostation.ParkToStation"));
    lesson::QtPlatform platform;
    lesson::Form1 window(platform);
    window.fitToAvailableScreen();
    window.show();
    return app.exec();
}
