/*
 * Plays the lesson's window in memory, so that a run can be driven and inspected without a screen.
 * Drawing goes to a pixel buffer and into lists of strokes and prints; texts, button states and
 * announcements land in plain fields. The recorded lesson joins this window to a scripted platform
 * and performs Load on construction, the recorded user feeds it moves while a manual run waits,
 * and snapshots copy the outcome for comparison.
 */
#include "support/recording_window.h"

#include "core/form/layout.h"

#include <QtGlobal>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace lesson::testing {

RecordingSurface::RecordingSurface()
    : pixels(layout::pixels(layout::control("gamen").width), layout::pixels(layout::control("gamen").height),
             layout::gamenBackColour) {
    pixels.cls();  // the buffer starts unwritten; a front end clears it before showing it
}

// The lists hold only what was drawn since the last clear, while the count of clears keeps
// growing.
void RecordingSurface::cls() {
    pixels.cls();
    ++clears;
    strokes.clear();
    prints.clear();
}

void RecordingSurface::line(float x1, float y1, float x2, float y2) {
    // The -1 marks a stroke given without a colour; the buffer's overload without a colour
    // argument decides what is painted.
    strokes.push_back({x1, y1, x2, y2, width_, -1});
    pixels.line(x1, y1, x2, y2);
}

void RecordingSurface::line(float x1, float y1, float x2, float y2, std::int32_t colour) {
    strokes.push_back({x1, y1, x2, y2, width_, colour});
    pixels.line(x1, y1, x2, y2, colour);
}

bool RecordingSurface::segmentIs(QPoint p, QPoint q, std::uint32_t colour) const {
    return segmentHas(p, q, colour, [this](int x, int y) { return pixel(x, y); });
}

GamenImage RecordingSurface::image() const {
    GamenImage image{pixels.width(), pixels.height(), {}};
    image.bgr.reserve(static_cast<std::size_t>(image.width * image.height));
    // Row by row from the top, so pixel (x, y) becomes entry y * width + x: at width 200, (3, 2)
    // is entry 403.
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x) image.bgr.push_back(pixel(x, y));
    return image;
}

QList<QPoint> changedPixels(const GamenImage& before, const GamenImage& after) {
    // The size comes from `before` alone, so `after` must cover at least the same area.
    return changedPositions(before.width, before.height, [&](QPoint p) { return before.at(p); },
                            [&](QPoint p) { return after.at(p); });
}

QList<QPoint> notErased(const GamenImage& now, const GamenImage& emptyGraph, const QList<QPoint>& positions) {
    return notErasedPositions(positions, [&](QPoint p) { return now.at(p); }, [&](QPoint p) { return emptyGraph.at(p); },
                              background, gridGreen);
}

void RecordingSurface::print(std::u16string_view text) {
    pixels.setCurrentX(x_);
    pixels.setCurrentY(y_);
    pixels.setFontSize(points_);
    pixels.print(text);
    prints.push_back({x_, y_, points_, std::u16string(text)});
}

RecordingWindow::RecordingWindow() {
    for (TextBox box : {TextBox::Text1, TextBox::Text2, TextBox::Text3, TextBox::Text4}) {
        const layout::Control& row = layout::control(layout::name(box));
        const int i = static_cast<int>(box);
        text[i] = row.caption;
        left[i] = layout::pixels(row.left);
        top[i] = layout::pixels(row.top);
    }
    for (LineName name : {LineName::Line3, LineName::Line4, LineName::Line5, LineName::Line6})
        for (const layout::Line& row : layout::lines())
            if (std::string_view(row.name) == layout::name(name))
                lines[static_cast<int>(name)] = {static_cast<float>(layout::pixels(row.x1)),
                                                 static_cast<float>(layout::pixels(row.y1)),
                                                 static_cast<float>(layout::pixels(row.x2)),
                                                 static_cast<float>(layout::pixels(row.y2))};
}

QString RecordingWindow::describe(LineName name) const {
    const LinePlace& l = line(name);
    return QString("(%1, %2)-(%3, %4)").arg(l.x1).arg(l.y1).arg(l.x2).arg(l.y2);
}

QString RecordingWindow::describe(TextBox box) const {
    const int i = static_cast<int>(box);
    return QString("\"%1\" at (%2, %3)").arg(textOf(box)).arg(left[i]).arg(top[i]);
}

void RecordingWindow::setText(TextBox box, std::u16string_view t) {
    text[static_cast<int>(box)] = t;
    // The first time a text is shown wins: "5" written at tick 1000 and again at 1400 stays at
    // 1000. Without a clock nothing is noted.
    if (box == TextBox::Text1 && clock) minuteShownAt.try_emplace(std::u16string(t), *clock);
}

void RecordingWindow::setEnabled(StepButton button, bool on) {
    enabled[static_cast<int>(button)] = on;
    // A disabled button cannot keep the focus: it moves on, as a window moves it.
    if (!on && hasFocus(button)) focused.clear();
}

void RecordingWindow::announce(std::u16string_view t) {
    announced.emplace_back(t);
    // Times pair with announcements by index only if the clock was set before the first one.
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
    // A disabled step button swallows the click, which never reaches the lesson; other controls
    // are passed straight on.
    for (StepButton button : {StepButton::tugihe, StepButton::modoru})
        if (control == layout::name(button) && !window.isEnabled(button)) return false;
    return lesson.click(control);
}

bool RecordedLesson::manualRunWaits() const {
    // A request sets `step` to 1 or -1, so the run no longer counts as waiting until it is 0 again
    // with both buttons enabled.
    return lesson.step == 0 && window.isEnabled(StepButton::tugihe) && window.isEnabled(StepButton::modoru);
}

// Both callbacks keep a reference to the lesson, which must therefore outlive this user.
RecordedUser::RecordedUser(RecordedLesson& l)
    : l_(l), script_(l.platform, [&l] { return l.manualRunWaits(); }, [&l] { l.lesson.end(); }) {}

RecordedUser::~RecordedUser() = default;

RecordedUser& RecordedUser::times(int n, const std::function<void()>& move) {
    for (int i = 0; i < n; ++i) then(move);
    return *this;
}

Snapshot<GamenImage> snapshot(const RecordedLesson& l) {
    // Values go in by position, in the order of Snapshot's fields; pumps and strokes share a type,
    // so swapping them would still compile.
    return {l.window.surface.image(), l.window.textOf(TextBox::Text1), l.lesson.minute,
            l.platform.pumps.size(), l.platform.tickReadings, l.window.surface.strokes.size()};
}

}  // namespace lesson::testing
