// A Platform for tests: a fake clock and a pump that performs scripted actions, so that every
// nested case (a click during a wait, a key while a run waits) is deterministic. No test sleeps.
#pragma once

#include "core/seam/platform.h"

#include <functional>
#include <vector>

namespace lesson::testing {

class ScriptedPlatform final : public Platform {
public:
    // The clock: each reading returns `now`, then advances it by `tickPerReading`. A pump that
    // may block until a deadline advances `now` to that deadline, as if nothing arrived.
    std::int32_t now = 1000;
    std::int32_t tickPerReading = 0;

    int tickReadings = 0;
    int quits = 0;
    std::vector<int> pumps;  // the blocking limit of each pump, in order (-1: until an event)

    // Runs at every pump, before the scripted actions.
    std::function<void()> everyPump;

    // At the first pump at which `when` holds, `action` runs once (inside the pump, so any
    // handler it starts is nested in the wait that pumps). Actions are tried in order.
    void at(std::function<bool()> when, std::function<void()> action);
    // The next pump runs `action`.
    void next(std::function<void()> action);
    bool allActionsDone() const;

    // A guard against a test that would wait for ever: past this many pumps the test aborts.
    int pumpLimit = 2'000'000;

    std::int32_t tickCount() override;
    void doEvents(int maxBlockMs) override;
    void quit() override { ++quits; }

private:
    struct Action {
        std::function<bool()> when;
        std::function<void()> action;
        bool done = false;
    };
    std::vector<Action> actions_;
};

}  // namespace lesson::testing
