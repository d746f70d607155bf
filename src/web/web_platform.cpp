#include "web/web_platform.h"

#include <emscripten.h>

#include <cmath>

namespace lesson::web {

namespace {

// The page's side of the pump (page/web_window.js, page/pump.js): how many events wait, taking the first, and a sleep
// that the page ends early when it queues an event. The sleep unwinds the module's stack
// through Asyncify and gives the browser its turn: it paints, and its listeners queue.
EM_JS(int, pts_queued_events, (), { return Module.page.queuedEvents(); });
EM_JS(int, pts_take_event, (char* control, int capacity, int* keyCode, int* shift), {
    const event = Module.page.takeEvent();
    if (!event) return -1;
    stringToUTF8(event.control || "", control, capacity);
    HEAP32[keyCode >> 2] = event.keyCode || 0;
    HEAP32[shift >> 2] = event.shift || 0;
    return event.kind === "key" ? 1 : 0;
});
// `deadline` is on performance.now()'s clock; a negative one waits for an event alone.
EM_JS(void, pts_wait_for_event, (double deadline), {
    Asyncify.handleSleep(function(wakeUp) { Module.page.sleep(deadline, wakeUp); });
});

}  // namespace

std::int32_t WebPlatform::tickCount() {
    // Whole milliseconds, kept to 32 bits: elapsedMs() takes the difference modulo 2^32.
    lastTickMs_ = std::floor(emscripten_get_now());
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(static_cast<std::uint64_t>(lastTickMs_)));
}

void WebPlatform::doEvents(int maxBlockMs) {
    if (quit_) return;
    beforeWait_();
    // A timed block ends when the counter shows maxBlockMs more than at its latest reading:
    // the moment the caller's wait is over, not maxBlockMs and the fraction of a millisecond
    // that had passed since that reading.
    if (maxBlockMs != 0 && pts_queued_events() == 0) pts_wait_for_event(maxBlockMs > 0 ? lastTickMs_ + maxBlockMs : -1);
    // Only the events queued by now: those that arrive while a handler runs wait for the
    // next pump, as on the desktop.
    for (int pending = pts_queued_events(); pending > 0 && !quit_; --pending) {
        char control[32];
        int keyCode = 0, shift = 0;
        const int kind = pts_take_event(control, sizeof control, &keyCode, &shift);
        if (kind < 0) break;
        const auto eventKind = kind == 1 ? PageEvent::Kind::KeyDown : PageEvent::Kind::Click;
        dispatch_(PageEvent{eventKind, control,
                            static_cast<std::int16_t>(keyCode), static_cast<std::int16_t>(shift)});
    }
}

}  // namespace lesson::web
