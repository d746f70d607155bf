// The seam in the browser: the clock from performance.now() and an event pump that sleeps
// through Asyncify until the page queues an event or the deadline passes. The page's
// listeners only queue; the module takes the events off the queue inside doEvents, in order,
// and runs each handler to its end there, so handlers nest inside waits as on the desktop.
#pragma once

#include "core/seam/platform.h"

#include <cstdint>
#include <functional>
#include <string>

namespace lesson::web {

// One DOM event as the page queued it.
struct PageEvent {
    enum class Kind { Click, KeyDown } kind;
    std::string control;       // Click: the control's layout name
    std::int16_t keyCode = 0;  // KeyDown: the key code (37 Left, 39 Right, ...)
    std::int16_t shift = 0;    // KeyDown: 1 Shift, 2 Ctrl, 4 Alt
};

class WebPlatform final : public Platform {
public:
    using Dispatcher = std::function<void(const PageEvent&)>;
    using BeforeWait = std::function<void()>;

    // `dispatch` runs the handler of one event; `beforeWait` puts what was drawn on screen
    // before the module gives the browser its turn.
    WebPlatform(Dispatcher dispatch, BeforeWait beforeWait)
        : dispatch_(std::move(dispatch)), beforeWait_(std::move(beforeWait)) {}

    std::int32_t tickCount() override;
    void doEvents(int maxBlockMs) override;
    void quit() override { quit_ = true; }
    bool quitting() const { return quit_; }

private:
    Dispatcher dispatch_;
    BeforeWait beforeWait_;
    bool quit_ = false;
    double lastTickMs_ = 0;  // the latest reading of the tick counter, on performance.now()'s clock
};

}  // namespace lesson::web
