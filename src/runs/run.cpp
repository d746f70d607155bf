#include "runs/run.h"

#include "window/main_window.h"

namespace lesson {

void Form1::run(const Scenario& scenario) {
    // A click still queued behind `end` in the same pump must not start drawing again.
    if (ended_) return;
    if (scenario.pace == Pace::Automatic)
        playAutomatically(*this, scenario);
    else
        playManually(*this, scenario);
}

}  // namespace lesson
