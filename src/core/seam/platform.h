// The seam between the lesson and the windowing runtime: the clock and the event pump.
// The window owns one Platform; tests install a scripted one (fake clock, scripted pump).
#pragma once

#include <cstdint>

namespace lesson {

class Platform {
public:
    virtual ~Platform() = default;

    // Milliseconds since some fixed start, 32 bits read as signed. Elapsed time is the
    // modular difference of two readings (see elapsedMs), so it survives the wrap.
    virtual std::int32_t tickCount() = 0;

    // Handles the pending events, each handler run to its end inside this call (handlers may
    // nest: a run started from inside another run's wait runs entirely within it).
    // When maxBlockMs > 0 it first blocks until an event arrives or maxBlockMs pass, counted
    // from the latest tickCount() reading as closely as the platform's timers allow;
    // when maxBlockMs < 0 it blocks until an event arrives; 0 never blocks.
    virtual void doEvents(int maxBlockMs) = 0;

    // Ends the application's main loop once control returns to it (exit status 0).
    virtual void quit() = 0;
};

// The modular 32-bit difference of two tick readings.
inline std::int32_t elapsedMs(std::int32_t from, std::int32_t to) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(to) - static_cast<std::uint32_t>(from));
}

}  // namespace lesson
