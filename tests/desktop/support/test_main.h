// The main() of every test program: a QApplication set up as the program sets itself up.
#pragma once

#include "desktop/look/application.h"

#include <QApplication>
#include <QTest>

namespace lesson::testing {

template <typename Tests>
int runTests(int argc, char** argv) {
    QApplication app(argc, argv);
    configureApplication(app);
    Tests tests;
    return QTest::qExec(&tests, argc, argv);
}

}  // namespace lesson::testing
