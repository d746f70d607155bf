#include "runs/run.h"

#include "window/main_window.h"

namespace lesson {

void Form1::run(const Scenario& scenario) {
    if (scenario.pace == Pace::Automatic)
        playAutomatically(*this, scenario);
    else
        playManually(*this, scenario);
}

}  // namespace lesson
