/*
 * Each pump logs its limit, runs the hook and at most one due action, processes Qt's events and
 * only then moves the clock, so a nested pump adds its time before the outer one.
 */
#include "support/scripted_platform.h"

#include <QCoreApplication>

#include <cstdio>
#include <cstdlib>

namespace lesson::testing {

void ScriptedPlatform::at(std::function<bool()> when, std::function<void()> action) {
    actions_.push_back({std::move(when), std::move(action)});
}

void ScriptedPlatform::next(std::function<void()> action) {
    at([] { return true; }, std::move(action));
}

bool ScriptedPlatform::allActionsDone() const {
    for (const Action& a : actions_)
        if (!a.done) return false;
    return true;
}

std::int32_t ScriptedPlatform::tickCount() {
    ++tickReadings;
    const std::int32_t reading = now;
    now = elapsedMs(0, reading) + tickPerReading;  // modular, so the clock can wrap
    return reading;
}

void ScriptedPlatform::doEvents(int maxBlockMs) {
    pumps.push_back(maxBlockMs);
    if (static_cast<int>(pumps.size()) > pumpLimit) {
        std::fprintf(stderr, "ScriptedPlatform: more than %d pumps, the test would wait for ever\n", pumpLimit);
        std::abort();
    }
    if (everyPump) everyPump();
    for (std::size_t i = 0; i < actions_.size(); ++i) {
        // Copy out first: the action may nest a run that pumps and adds actions.
        if (actions_[i].done || !actions_[i].when()) continue;
        // Set before the call, so a pump nested in the action cannot start it again.
        actions_[i].done = true;
        auto action = actions_[i].action;
        action();
        // Another action that is also due waits for a later pump, where its condition is tested
        // afresh.
        break;
    }
    QCoreApplication::processEvents();
    // Counts from where the action left the clock: 1000, moved on 500 by an action, becomes 1600
    // with a limit of 100.
    if (maxBlockMs > 0)
        now = static_cast<std::int32_t>(static_cast<std::uint32_t>(now) + static_cast<std::uint32_t>(maxBlockMs));
}

}  // namespace lesson::testing
