// The lesson without its window: the two form-level integers, the handlers and the window's
// three procedures (pause, drawgraph, redrawgrid), working on the narrow LessonWindow in form
// pixels and on the Platform's clock and pump. A front end owns one, implements the window
// and binds its controls' events to these handlers (the desktop: desktop/window/main_window.h).
//
// A run is one long handler that pumps events while it waits, so every other handler, runs
// included, can run nested inside it; the runs share `minute` and `step` and nothing else.
#pragma once

#include "core/runs/announcements.h"
#include "core/runs/scenarios.h"
#include "core/seam/lesson_window.h"
#include "core/seam/platform.h"

#include <cstdint>
#include <functional>
#include <string>
#include <optional>
#include <string_view>

namespace lesson {

struct Scenario;
struct StartOptions;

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
    // The Click of a run button (runs/scenarios.h): returns when the run ends. Runs nested
    // kMaxNestedRuns deep take no further run: the click does nothing, and the window is told
    // so once until the nesting falls below the limit again. Every level holds a stack of
    // frames (and, on the page, of its unwinding stack), so without a limit enough clicks
    // during waits would overflow it.
    void run(const Scenario& scenario);
    static constexpr int kMaxNestedRuns = 400;
    // What the window is told when a click meets that limit.
    static std::u16string nestingLimitNotice();
    int nestedRuns() const { return nestedRuns_; }
    // The Clicks of tugihe "→" and modoru "←", and KeyDown (the arrow keys call them).
    void tugiheClick();
    void modoruClick();
    void keyDown(std::int16_t keyCode, std::int16_t shift);
    // The Click of a command button by its layout name: end, syoki, tugihe, modoru or a run
    // button. False for a name that is none of them.
    bool click(std::string_view control);

    // A lesson prepared before class (runs/start_options.h): the speed text and the check
    // boxes set, then the run clicked, a manual one stepped forward to its minute as "→"
    // would. `prepared` is called once the scene stands: when the manual run first waits at
    // its minute, when the automatic run has ended, or at once without a run. Called from a
    // handler of its own, like a click; returns when the run ends.
    void prepare(const StartOptions& options, std::function<void()> prepared = {});
    // The link fragment of the scene shown now: speed, ticked boxes, and the innermost run
    // still going (a manual one at its minute).
    std::string sceneFragment() const;
    // The Click of `end`: every wait returns at once, every run returns at its next check,
    // nothing is drawn any more, and the platform ends the main loop.
    void end();
    bool ended() const { return ended_; }

    // A manual run's wait asks first whether a prepared step is due (prepare's minute).
    bool takePreparedStep();

    // The window's procedures.
    void drawgraph();
    void redrawgrid();
    void pause(std::int32_t milliseconds);
    std::int32_t displaySpeed() const;  // Combo1's text, as milliseconds per minute

    // Enables or disables a step button. A keyboard user who stepped with Space on one goes
    // on stepping with it: it takes the focus back when it is enabled again.
    void enableStepButton(StepButton button, bool enabled);
    // SetFocus of Text5, at the start of a run: the focus is Text5's from now on. A manual run's
    // Text5 tells the keys that step it; an automatic run's does not.
    void focusText5(Pace pace);

    LessonWindow& window() const { return window_; }
    Platform& platform() const { return platform_; }

    // What assistive technology hears: a sentence about the run, with gamen's description
    // brought up to date first. Each one is counted, so a run can tell whether another one
    // spoke since its own last word.
    // A sentence of an automatic run is said at the tick `now` of the lesson's clock; one of a
    // manual run without a reading (it never reads the clock). Both go to the one voice.
    void announce(const std::u16string& text, std::int32_t now);
    void announce(const std::u16string& text);
    std::uint32_t announcements() const { return announcements_; }
    Voice& voice() { return voice_; }
    DrawnLines& drawnLines() { return drawnLines_; }

private:
    LessonWindow& window_;
    Platform& platform_;
    bool ended_ = false;
    const Scenario* running_ = nullptr;  // the innermost run in progress
    int preparedSteps_ = 0;
    std::function<void()> prepared_;
    std::optional<StepButton> stepFocus_;  // the step button to give the focus back to
    DrawnLines drawnLines_;
    Voice voice_;
    std::uint32_t announcements_ = 0;
    int nestedRuns_ = 0;        // runs in progress, the outermost included
    bool toldTooDeep_ = false;  // the notice was given since the nesting reached the limit
};

}  // namespace lesson
