// The user of a manual run as a script of moves, for the core's recorded user and the
// desktop's scripted one: one move at each pump in which a manual run waits, whatever the depth
// of nesting. When the script runs out while a run still waits, the lesson is ended, so the
// runs return and the test can look at what the last wait showed.
#pragma once

#include "support/scripted_platform.h"

#include <deque>
#include <functional>
#include <utility>

namespace lesson::testing {

class MoveScript {
public:
    MoveScript(ScriptedPlatform& platform, std::function<bool()> runWaits, std::function<void()> endLesson)
        : platform_(platform) {
        platform_.everyPump = [this, runWaits = std::move(runWaits), endLesson = std::move(endLesson)] {
            if (!runWaits()) return;
            if (moves_.empty()) {
                endLesson();
                return;
            }
            const std::function<void()> move = std::move(moves_.front());
            moves_.pop_front();
            move();
        };
    }
    ~MoveScript() { platform_.everyPump = nullptr; }
    MoveScript(const MoveScript&) = delete;
    MoveScript& operator=(const MoveScript&) = delete;

    void add(std::function<void()> move) { moves_.push_back(std::move(move)); }
    bool usedUp() const { return moves_.empty(); }

private:
    ScriptedPlatform& platform_;
    std::deque<std::function<void()>> moves_;
};

}  // namespace lesson::testing
