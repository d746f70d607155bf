#include "core/runs/minute.h"

#include "core/form/layout.h"
#include "core/motion/indicators.h"
#include "core/runs/lesson.h"

namespace lesson {

namespace {

std::size_t slot(Traveller who) { return static_cast<std::size_t>(who); }

// An erase stroke is drawn in gamen's background colour.
constexpr auto eraseColour = static_cast<std::int32_t>(layout::gamenBackColour);

void plot(Lesson& lesson, Pace pace, Traveller who, RunState& state) {
    const std::optional<TravellerPoint> point = pointOf(who, lesson.minute);
    state.current[slot(who)] = point;
    if (!point) return;  // the bus outside its schedule keeps its previous point
    DrawingSurface& gamen = lesson.window().gamen();
    const Point from = state.previous[slot(who)];
    if (pace == Pace::Automatic) {
        gamen.line(from.x, from.y, point->x, point->y);
        lesson.drawnLines().drawnTo(who, lesson.minute, point->value);
    } else {
        if (lesson.step == 1) {
            gamen.line(from.x, from.y, point->x, point->y);
            lesson.drawnLines().drawnTo(who, lesson.minute, point->value);
        }
        if (lesson.step == -1) {
            gamen.line(from.x, from.y, point->x, point->y, eraseColour);
            lesson.redrawgrid();
            lesson.drawnLines().erasedBackTo(who, lesson.minute, point->value);
        }
    }
    state.previous[slot(who)] = point->point();
    state.whereabouts[slot(who)] = Whereabouts{point->value};
}

}  // namespace

void RunState::beginPhase(const Phase& phase) {
    for (Traveller who : phase.plotted()) previous[slot(who)] = startPoint(who);
}

void processMinute(Lesson& lesson, const Scenario& scenario, const Phase& phase, RunState& state) {
    LessonWindow& window = lesson.window();
    const std::int16_t t = lesson.minute;
    state.processedMinute = t;
    state.current = {};
    state.topmost.reset();
    for (const MinuteUpdate& update : phase.updates) {
        if (!update.when.contains(t)) continue;
        const std::optional<TravellerPoint>& point = state.current[slot(update.who)];
        switch (update.what) {
        case Update::MinuteDisplay: showMinute(window, t); break;
        case Update::Plot: plot(lesson, scenario.pace, update.who, state); break;
        case Update::Topmost:
            if (point) applyTopmostRule(state.topmost, point->y);
            break;
        case Update::PositionLine:
            if (point) placePositionLine(window, update.who, *point, scenario.positionLineFrom);
            break;
        case Update::PositionLabel:
            if (point) placePositionLabel(window, update.box, *point);
            break;
        case Update::WaitingLabel:
            placeWaitingLabel(window, update.box);
            state.whereabouts[slot(update.who)] = Whereabouts{4000, true};
            break;
        case Update::TimeLine:
            if (state.topmost) placeTimeLine(window, t, *state.topmost, scenario.timeLineTo);
            break;
        case Update::TimeLabel: placeTimeLabel(window, t); break;
        }
    }
}

namespace {

// The run's end is heard within two seconds of its last minute; half a second of that is left
// to the screen reader's own delays.
constexpr std::int64_t heardAfterLastMinuteMs = 1500;

void told(Lesson& lesson, RunState& state, bool end) {
    state.heardAfter = lesson.announcements();
    state.endTold = end;
}

}  // namespace

void announceMinute(Lesson& lesson, RunState& state) {
    lesson.announce(minuteAnnouncement(state.processedMinute, state.whereabouts));
    told(lesson, state, false);
}

void announceMinuteIfHeard(Lesson& lesson, RunState& state, std::int64_t toLastMinuteMs) {
    const std::int32_t now = lesson.platform().tickCount();
    if (lesson.voice().busyAt(now)) return;
    const std::int64_t room = toLastMinuteMs + heardAfterLastMinuteMs;
    std::u16string sentence = minuteAnnouncement(state.processedMinute, state.whereabouts);
    if (speakingMs(sentence) > room) sentence = shortMinuteAnnouncement(state.processedMinute);
    if (speakingMs(sentence) > room) return;
    lesson.announce(sentence, now);
    told(lesson, state, false);
}

void announceLastMinute(Lesson& lesson, RunState& state) {
    lesson.announce(runEndedAnnouncement(state.processedMinute, state.whereabouts), lesson.platform().tickCount());
    told(lesson, state, true);
}

void announceRunEnded(Lesson& lesson, RunState& state) {
    if (lesson.ended() || state.othersSpokeLast(lesson) || state.endTold) return;
    lesson.announce(runEndedAnnouncement());
    told(lesson, state, true);
}

bool RunState::othersSpokeLast(const Lesson& lesson) const { return heardAfter != lesson.announcements(); }

}  // namespace lesson
