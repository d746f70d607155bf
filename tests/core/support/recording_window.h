// A LessonWindow without any Qt window: it records what the lesson tells it (texts, places,
// lines, enabled states, the focus, what is drawn on gamen and what is said) and lets a test
// click and press as a front end would, through the lesson's one click entry and its key
// handler. The core's tests read the lesson's decisions from it, as any front end would show them.
#pragma once

#include "core/raster/raster_surface.h"
#include "core/runs/lesson.h"
#include "core/runs/scenarios.h"
#include "support/end_snapshot.h"
#include "support/move_script.h"
#include "support/positions.h"
#include "support/scripted_platform.h"

#include <QLineF>
#include <QList>
#include <QPoint>
#include <QString>

#include <deque>
#include <functional>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lesson::testing {

// A stroke as the lesson asked for it, its ends in the order given.
struct Stroke {
    float x1, y1, x2, y2;
    int width;
    std::int32_t colour;  // -1: ForeColor
};
inline QLineF ends(const Stroke& s) { return {s.x1, s.y1, s.x2, s.y2}; }

struct Printed {
    float x, y;
    double points;
    std::u16string text;
};

// gamen's colours, &H00BBGGRR.
inline constexpr std::uint32_t background = 0xC0FFFF;
inline constexpr std::uint32_t gridGreen = 0x008000;  // QBColor(2)
inline constexpr std::uint32_t foreground = 0x000000;

// gamen's pixels at one moment, &H00BBGGRR, one per pixel of gamen.
struct GamenImage {
    int width = 0, height = 0;
    std::vector<std::uint32_t> bgr;
    std::uint32_t at(QPoint p) const { return bgr[static_cast<std::size_t>(p.y() * width + p.x())]; }
    bool operator==(const GamenImage&) const = default;
};

// The positions of gamen whose pixel differs between two images of it.
QList<QPoint> changedPixels(const GamenImage& before, const GamenImage& after);

// The positions that an erase followed by the grid repaint did not leave clean: each must
// show the background, or the grid where the empty graph has it.
QList<QPoint> notErased(const GamenImage& now, const GamenImage& emptyGraph, const QList<QPoint>& positions);

// gamen: every operation since the last Cls, in order, and the pixels they make on the
// core's own pixel buffer at scale 1 (printed text left out: no font draws it here).
class RecordingSurface final : public DrawingSurface {
public:
    RecordingSurface();

    RasterSurface pixels;
    std::vector<Stroke> strokes;
    std::vector<Printed> prints;
    int clears = 0;

    void cls() override;
    void setDrawWidth(int width) override {
        width_ = width;
        pixels.setDrawWidth(width);
    }
    int drawWidth() const override { return width_; }
    void line(float x1, float y1, float x2, float y2) override;
    void line(float x1, float y1, float x2, float y2, std::int32_t colour) override;
    void setCurrentX(float x) override { x_ = x; }
    void setCurrentY(float y) override { y_ = y; }
    void setFontSize(double points) override { points_ = points; }
    double fontSize() const override { return points_; }
    void print(std::u16string_view text) override;

    // The pixel at a position of gamen, &H00BBGGRR; every pixel along the segment has the colour.
    std::uint32_t pixel(int x, int y) const { return pixels.pixelBgr(x, y); }
    bool isBackground(int x, int y) const { return pixel(x, y) == background; }
    bool segmentIs(QPoint p, QPoint q, std::uint32_t colour) const;
    GamenImage image() const;

private:
    int width_ = 1;
    float x_ = 0, y_ = 0;
    double points_ = 9;
};

struct LinePlace {
    float x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    QLineF line() const { return {x1, y1, x2, y2}; }
};

// The window starts as a front end builds it from the layout table: each value box with its
// caption at its place, each line control where the table puts it.
class RecordingWindow final : public LessonWindow {
public:
    RecordingWindow();

    RecordingSurface surface;
    std::u16string text[4];
    int top[4] = {}, left[4] = {};
    LinePlace lines[4];
    std::optional<std::pair<int, int>> label5;  // unset until the lesson moves it
    bool enabled[2] = {false, false};
    bool checked[4] = {false, false, false, false};
    std::u16string speed = u"100";
    // The control with the keyboard focus: "tugihe", "modoru", "Text5" or "" (elsewhere).
    std::string focused;
    std::vector<std::u16string> announced;
    // With a clock: when each sentence was said and when Text1 first showed each minute.
    const std::int32_t* clock = nullptr;
    std::vector<std::int32_t> announcedAt;
    std::map<std::u16string, std::int32_t> minuteShownAt;
    std::vector<std::u16string> text5Descriptions;
    std::u16string graphDescription;
    std::vector<std::u16string> notices;

    DrawingSurface& gamen() override { return surface; }
    void setText(TextBox box, std::u16string_view t) override;
    void setTop(TextBox box, int t) override { top[static_cast<int>(box)] = t; }
    void setLeft(TextBox box, int l) override { left[static_cast<int>(box)] = l; }
    void setLine(LineName line, float x1, float y1, float x2, float y2) override {
        lines[static_cast<int>(line)] = {x1, y1, x2, y2};
    }
    void moveLabel5(int l, int t) override { label5 = {l, t}; }
    bool isChecked(CheckBox box) const override { return checked[static_cast<int>(box)]; }
    std::u16string combo1Text() const override { return speed; }
    void setCombo1Text(std::u16string_view t) override { speed = t; }
    void setChecked(CheckBox box, bool on) override { checked[static_cast<int>(box)] = on; }
    void setEnabled(StepButton button, bool on) override;
    bool hasFocus(StepButton button) const override { return focused == layoutName(button); }
    void focus(StepButton button) override { focused = layoutName(button); }
    void focusText5() override { focused = "Text5"; }
    void announce(std::u16string_view t) override;
    void describeGraph(std::u16string_view t) override { graphDescription = t; }
    void describeText5(std::u16string_view t) override { text5Descriptions.emplace_back(t); }
    void notify(std::u16string_view notice) override { notices.emplace_back(notice); }

    QString textOf(TextBox box) const { return QString::fromStdU16String(text[static_cast<int>(box)]); }
    bool isEnabled(StepButton button) const { return enabled[static_cast<int>(button)]; }
    const LinePlace& line(LineName name) const { return lines[static_cast<int>(name)]; }
    // A line control as "(x1, y1)-(x2, y2)", a value box as "\"text\" at (left, top)", as the
    // desktop's tests describe the widgets, so a failure shows where it went.
    QString describe(LineName name) const;
    QString describe(TextBox box) const;

private:
    static std::string layoutName(StepButton button);
};

// The run of the table by its button's name; a test that names no run fails at once.
const Scenario& scenarioOf(std::string_view button);

// A lesson on a recording window and the scripted platform, loaded as a front end loads it,
// with the user's hands: a click goes through the lesson's one click entry (a disabled step
// button takes none, as on screen), a key through its key handler.
struct RecordedLesson {
    RecordedLesson();

    RecordingWindow window;
    ScriptedPlatform platform;
    Lesson lesson;

    // A click on the command button of that layout name; false where no click reached it.
    bool click(std::string_view control);
    // The arrow keys, by their Windows key codes (as the desktop hands them to keyDown).
    void pressRight() { lesson.keyDown(0x27, 0); }
    void pressLeft() { lesson.keyDown(0x25, 0); }
    // A manual run waits: step is 0 and the run has enabled the step buttons.
    bool manualRunWaits() const;
};

// What the window shows now, to be compared with what it showed at the end.
Snapshot<GamenImage> snapshot(const RecordedLesson& l);

// The user of a manual run as a script: one move at each pump in which a manual run waits,
// whatever the depth of nesting. A move that makes no request leaves the run waiting and the
// next move follows at its next pump. When the script runs out while a run still waits, the
// lesson is ended, so the runs return and the test can look at what the last wait showed.
class RecordedUser {
public:
    explicit RecordedUser(RecordedLesson& l);
    ~RecordedUser();
    RecordedUser(const RecordedUser&) = delete;
    RecordedUser& operator=(const RecordedUser&) = delete;

    RecordedUser& then(std::function<void()> move) {
        script_.add(std::move(move));
        return *this;
    }
    RecordedUser& forward(int n = 1) { return times(n, [this] { l_.pressRight(); }); }
    RecordedUser& back(int n = 1) { return times(n, [this] { l_.pressLeft(); }); }
    RecordedUser& click(const char* control) {
        return then([this, control] { l_.click(control); });
    }

    // The run's own loop test ended every run: the script was used up and never had to end it.
    bool endedByTheRuns() const { return script_.usedUp() && l_.platform.quits == 0; }

private:
    RecordedUser& times(int n, const std::function<void()>& move);

    RecordedLesson& l_;
    MoveScript script_;
};

}  // namespace lesson::testing
