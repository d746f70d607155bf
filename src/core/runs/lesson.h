// The lesson without its window: the two form-level integers, the handlers and the window's
// three procedures (pause, drawgraph, redrawgrid), working on the narrow LessonWindow in form
// pixels and on the Platform's clock and pump. A front end owns one, implements the window
// and binds its controls' events to these handlers (the desktop: window/main_window.h).
//
// A run is one long handler that pumps events while it waits, so every other handler, runs
// included, can run nested inside it; the runs share `minute` and `step` and nothing else.
#pragma once

#include "core/seam/lesson_window.h"
#include "core/seam/platform.h"

#include <cstdint>
#include <optional>
#include <string_view>

namespace lesson {

struct Scenario;

class Lesson {
public:
    Lesson(LessonWindow& window, Platform& platform) : window_(window), platform_(platform) {}
    Lesson(const Lesson&) = delete;
    Lesson& operator=(const Lesson&) = delete;

    // Form-level state, in the order of declaration of the original form.
    std::int16_t step = 0;    // step request of a manual run: 1 forward, -1 back, 0 none yet
    std::int16_t minute = 0;  // minute of the run in progress (drawgraph counts with it too)

    // Load: Text1 shows "0", then reset. Key preview is the front end's.
    void load();
    // The Click of syoki 初期 "初期画面": the empty graph, step 1, the step buttons disabled and
    // the indicators parked below gamen's visible area.
    void reset();
    // The Click of a run button (runs/scenarios.h): returns when the run ends.
    void run(const Scenario& scenario);
    // The Clicks of tugihe "→" and modoru "←", and KeyDown (the arrow keys call them).
    void tugiheClick();
    void modoruClick();
    void keyDown(std::int16_t keyCode, std::int16_t shift);
    // The Click of a command button by its layout name: end, syoki, tugihe, modoru or a run
    // button. False for a name that is none of them.
    bool click(std::string_view control);
    // The Click of `end`: every wait returns at once, every run returns at its next check,
    // nothing is drawn any more, and the platform ends the main loop.
    void end();
    bool ended() const { return ended_; }

    // The window's procedures.
    void drawgraph();
    void redrawgrid();
    void pause(std::int32_t milliseconds);
    std::int32_t displaySpeed() const;  // Combo1's text, as milliseconds per minute

    // Enables or disables a step button. A keyboard user who stepped with Space on one goes
    // on stepping with it: it takes the focus back when it is enabled again.
    void enableStepButton(StepButton button, bool enabled);
    // SetFocus of Text5, at the start of a run: the focus is Text5's from now on.
    void focusText5();

    LessonWindow& window() const { return window_; }
    Platform& platform() const { return platform_; }

private:
    LessonWindow& window_;
    Platform& platform_;
    bool ended_ = false;
    std::optional<StepButton> stepFocus_;  // the step button to give the focus back to
};

}  // namespace lesson
