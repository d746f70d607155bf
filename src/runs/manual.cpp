// The manual runs: one minute forward or back on each step request.
#include "runs/minute.h"
#include "runs/run.h"
#include "window/main_window.h"

#include <QLineEdit>
#include <QPushButton>

namespace lesson {

void playManually(Form1& form, const Scenario& scenario) {
    const Phase& phase = scenario.phases.front();
    form.reset();
    form.Text5->setFocus();
    form.forgetStepFocus();
    RunState state;
    state.beginPhase(phase);
    form.minute = phase.first;
    while (phase.first <= form.minute && form.minute <= phase.last) {
        processMinute(form, scenario, phase, state);
        form.step = 0;
        form.tugihe->setEnabled(true);
        form.modoru->setEnabled(true);
        form.returnStepFocus();
        // No time-out: only a step request (or the end of the program) ends the wait.
        while (form.step == 0 && !form.ended()) form.platform().doEvents(-1);
        if (form.ended()) return;
        form.minute = static_cast<std::int16_t>(form.minute + form.step);
    }
    form.tugihe->setEnabled(false);
    form.modoru->setEnabled(false);
    form.forgetStepFocus();
}

}  // namespace lesson
