// The automatic runs: paced by the clock at the display speed of Combo1.
#include "platform/conversions.h"
#include "runs/minute.h"
#include "runs/run.h"
#include "window/main_window.h"

#include <QComboBox>
#include <QLineEdit>

#include <algorithm>

namespace lesson {

void Form1::pause(std::int32_t milliseconds) {
    const std::int32_t start = platform_.tickCount();
    std::int32_t last = start;
    // The test looks at the reading taken before the latest pump, as the original loop did;
    // between readings the pump blocks until an event or the deadline instead of spinning.
    while (!ended_ && elapsedMs(start, last) < milliseconds) {
        last = platform_.tickCount();
        const std::int64_t left = std::int64_t{milliseconds} - elapsedMs(start, last);
        platform_.doEvents(static_cast<int>(std::clamp<std::int64_t>(left, 0, milliseconds)));
    }
}

std::int32_t Form1::displaySpeed() const {
    const QString text = Combo1->currentText();
    return nearestInt32(val(std::u16string_view(reinterpret_cast<const char16_t*>(text.utf16()),
                                                static_cast<std::size_t>(text.size()))));
}

void playAutomatically(Form1& form, const Scenario& scenario) {
    form.reset();
    form.Text5->setFocus();
    RunState state;
    for (const Phase& phase : scenario.phases) {
        state.beginPhase(phase);
        form.minute = phase.first;
        // A nested handler may move `minute`; the loop goes on from whatever it left.
        while (form.minute <= phase.last) {
            processMinute(form, scenario, phase, state);
            form.pause(form.displaySpeed());
            if (form.ended()) return;
            ++form.minute;
        }
    }
}

}  // namespace lesson
