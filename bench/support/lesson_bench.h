// The lesson's window (Form1) as the benchmarks drive it: set up once, stepped by one driver.
#pragma once

#include "desktop/look/application.h"
#include "desktop/window/main_window.h"
#include "support/qt_bench.h"
#include "support/scripted_waits.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>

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

// One step request of a manual run, as the buttons make it.
inline void requestStep(lesson::Form1& form, bool forward) { (forward ? form.ui().tugihe : form.ui().modoru)->click(); }

// What every benchmark of the window starts with: the application set up as the program's,
// the window on the real clock and event loop with all four indicators on, at `size` (the
// form's own when empty), shown and settled.
struct LessonBench {
    LessonApplication app;
    ScriptedWaits platform;
    lesson::Form1 form{platform};

    LessonBench(int& argc, char** argv, QSize size = {}) : app(argc, argv) {
        checkAllIndicators(form);
        if (!size.isEmpty()) form.resize(size);
        showAndSettle(form);
    }
};

}  // namespace bench
