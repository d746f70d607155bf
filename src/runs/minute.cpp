/*
 * Plays one minute of a run by carrying out the phase's steps in their listed order. Plotting
 * stores a traveller's point in the run state, and later steps of the same minute read it there,
 * so a Plot must precede the steps that use its point. Only the previous points carry over between
 * minutes.
 */
#include "runs/minute.h"

#include "motion/indicators.h"
#include "platform/conversions.h"
#include "window/main_window.h"

namespace lesson {

namespace {

std::size_t slot(Traveller who) { return static_cast<std::size_t>(who); }

// The background colour of gamen, as the erase stroke takes it.
const std::int32_t eraseColour = textToInt32(u"&H00C0FFFF");

// In a manual run the first minute has step 0: nothing is drawn and the point is only recorded.
// After a step back from minute 6 to 5 the previous point is still that of minute 6, so the stroke
// between the two is erased.
void plot(Form1& form, Pace pace, Traveller who, RunState& state) {
    const std::optional<TravellerPoint> point = pointOf(who, form.minute);
    state.current[slot(who)] = point;
    if (!point) return;  // the bus outside its schedule keeps its previous point
    Surface& surface = *form.gamen;
    const Point from = state.previous[slot(who)];
    if (pace == Pace::Automatic) {
        surface.line(from.x, from.y, point->x, point->y);
    } else {
        if (form.step == 1) surface.line(from.x, from.y, point->x, point->y);
        if (form.step == -1) {
            // The erase stroke also covers the grid where they cross, so the grid is drawn again.
            surface.line(from.x, from.y, point->x, point->y, eraseColour);
            form.redrawgrid();
        }
    }
    state.previous[slot(who)] = point->point();
}

}  // namespace

// Travellers that the phase does not plot keep the previous point they had.
void RunState::beginPhase(const Phase& phase) {
    for (Traveller who : phase.plotted()) previous[slot(who)] = startPoint(who);
}

void processMinute(Form1& form, const Scenario& scenario, const Phase& phase, RunState& state) {
    const std::int16_t t = form.minute;
    state.current = {};
    state.topmost.reset();
    for (const Step& step : phase.steps) {
        if (!step.when.contains(t)) continue;
        const std::optional<TravellerPoint>& point = state.current[slot(step.who)];
        QLineEdit& box = step.box == Box::Text3 ? *form.Text3 : *form.Text4;
        switch (step.what) {
        case Update::MinuteDisplay: showMinute(form, t); break;
        case Update::Plot: plot(form, scenario.pace, step.who, state); break;
        case Update::Topmost:
            if (point) applyTopmostRule(state.topmost, point->y);
            break;
        case Update::PositionLine:
            if (point) placePositionLine(form, step.who, *point, scenario.positionLineFrom);
            break;
        case Update::PositionLabel:
            if (point) placePositionLabel(form, box, *point);
            break;
        case Update::WaitingLabel: placeWaitingLabel(form, box); break;
        case Update::TimeLine:
            if (state.topmost) placeTimeLine(form, t, *state.topmost, scenario.timeLineTo);
            break;
        case Update::TimeLabel: placeTimeLabel(form, t); break;
        }
    }
}

}  // namespace lesson
