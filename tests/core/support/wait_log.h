// The automatic waits of a run as the scripted platform sees them, for the core's and the
// desktop's tests of the runs' pace.
#pragma once

#include "core/runs/lesson.h"
#include "support/scripted_platform.h"

#include <QList>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <utility>

namespace lesson::testing {

// Far more pumps than any test of a run needs: a wait that never ends is ended, so that the
// test fails on its checks instead of aborting.
inline constexpr std::size_t runawayPumps = 20'000;

// The automatic waits, told apart by the pumps. With no time spent between pumps, a wait of
// N ms blocks once until its deadline and then pumps once more, without blocking, after the
// reading that passes the deadline: each pump that may block begins a new wait.
class WaitLog {
public:
    // `endLesson` ends the lesson as the front end does; `atEachWait` runs at the first pump of
    // each wait, before any scripted action.
    WaitLog(ScriptedPlatform& platform, const Lesson& lesson, std::function<void()> endLesson,
            std::function<void()> atEachWait = {})
        : platform_(platform), atEachWait_(std::move(atEachWait)) {
        platform_.everyPump = [this, &lesson, endLesson = std::move(endLesson)] {
            if (platform_.pumps.size() > runawayPumps) endLesson();
            if (platform_.pumps.back() <= 0) return;
            waits_.append({lesson.minute, platform_.now});
            if (atEachWait_) atEachWait_();
        };
    }
    ~WaitLog() { platform_.everyPump = nullptr; }
    WaitLog(const WaitLog&) = delete;
    WaitLog& operator=(const WaitLog&) = delete;

    QList<int> minutes() const {
        QList<int> all;
        for (const Wait& w : waits_) all.append(w.minute);
        return all;
    }
    // How long each wait lasted on the fake clock; the last one ends where the clock stands.
    QList<int> lengths() const {
        QList<int> all;
        for (qsizetype i = 0; i < waits_.size(); ++i) {
            const std::int32_t end = i + 1 < waits_.size() ? waits_[i + 1].began : platform_.now;
            all.append(elapsedMs(waits_[i].began, end));
        }
        return all;
    }

private:
    struct Wait {
        int minute;
        std::int32_t began;
    };
    ScriptedPlatform& platform_;
    std::function<void()> atEachWait_;
    QList<Wait> waits_;
};

}  // namespace lesson::testing
