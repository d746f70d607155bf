// Small helpers for driving the lesson window in the benchmarks.
#pragma once

#include "desktop/look/application.h"
#include "desktop/seam/qt_platform.h"
#include "support/qt_bench.h"
#include "desktop/window/main_window.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>

namespace bench {

namespace detail {
struct OffscreenUnlessSet {
    OffscreenUnlessSet() { useOffscreenUnlessSet(); }
};
}  // namespace detail

// The application as the program sets itself up, offscreen unless the caller chose a platform.
class LessonApplication : private detail::OffscreenUnlessSet, public QApplication {
public:
    LessonApplication(int& argc, char** argv) : QApplication(argc, argv) { lesson::configureApplication(*this); }
};

inline void checkAllIndicators(lesson::Form1& form) {
    for (QCheckBox* box : {form.ui().iti, form.ui().atai2, form.ui().jikan, form.ui().atai}) box->setChecked(true);
}

inline void setDisplaySpeed(lesson::Form1& form, int milliseconds) {
    form.ui().Combo1->setEditText(QString::number(milliseconds));
}

// Shows a window and lets its first paint happen before anything is measured.
inline void showAndSettle(QWidget& window) {
    window.show();
    settle(300);
}

}  // namespace bench
