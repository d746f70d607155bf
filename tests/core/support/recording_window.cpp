#include "support/recording_window.h"

#include "core/form/layout.h"

#include <QtGlobal>

namespace lesson::testing {

void RecordingSurface::cls() {
    ++clears;
    strokes.clear();
    printed.clear();
    prints.clear();
}

void RecordingSurface::print(std::u16string_view text) {
    printed.emplace_back(text);
    prints.push_back({x_, y_, points_, std::u16string(text)});
}

int RecordingSurface::drawn(QLineF segment) const {
    int n = 0;
    for (const Stroke& s : strokes)
        if (s.colour == -1 && (ends(s) == segment || ends(s) == QLineF(segment.p2(), segment.p1()))) ++n;
    return n;
}

void RecordingWindow::setText(TextBox box, std::u16string_view t) {
    text[static_cast<int>(box)] = t;
    if (box == TextBox::Text1 && clock) minuteShownAt.try_emplace(std::u16string(t), *clock);
}

void RecordingWindow::setEnabled(StepButton button, bool on) {
    enabled[static_cast<int>(button)] = on;
    // A disabled button cannot keep the focus: it moves on, as a window moves it.
    if (!on && hasFocus(button)) focused.clear();
}

void RecordingWindow::announce(std::u16string_view t) {
    announced.emplace_back(t);
    if (clock) announcedAt.push_back(*clock);
}

std::string RecordingWindow::layoutName(StepButton button) { return layout::name(button); }

const Scenario& scenarioOf(std::string_view button) {
    for (const Scenario& s : scenarios())
        if (button == s.button) return s;
    qFatal("no run %.*s", static_cast<int>(button.size()), button.data());
}

RecordedLesson::RecordedLesson() : lesson(window, platform) { lesson.load(); }

bool RecordedLesson::click(std::string_view control) {
    for (StepButton button : {StepButton::tugihe, StepButton::modoru})
        if (control == layout::name(button) && !window.isEnabled(button)) return false;
    return lesson.click(control);
}

bool RecordedLesson::manualRunWaits() const {
    return lesson.step == 0 && window.isEnabled(StepButton::tugihe) && window.isEnabled(StepButton::modoru);
}

}  // namespace lesson::testing
