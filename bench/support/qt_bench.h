// Qt pieces shared by the benchmarks: platform choice, letting the window settle, and
// noticing the first paint of a widget.
#pragma once

#include <QObject>

#include <functional>

class QWidget;

namespace bench {

// Benchmarks run offscreen unless the caller chose a platform (scripts/bench picks xcb
// for the Xvfb rows).
void useOffscreenUnlessSet();

// Handles events for about `ms` milliseconds, blocking in between.
void settle(int ms);

// Calls `done` once, right after the first paint of `watched` has finished: the zero timer
// fires only when the whole paint pass (parents, children, flush) has returned.
class FirstPaintProbe final : public QObject {
public:
    FirstPaintProbe(QWidget& watched, std::function<void()> done);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::function<void()> done_;
    bool seen_ = false;
};

// The start-up probe's main loop: shows `window`, quits once `watched` has been painted for
// the first time, and prints the monotonic time of that paint and the peak memory.
int showUntilFirstPaint(QWidget& window, QWidget& watched);

// Peak resident memory of this process image in KiB (VmHWM): unlike ru_maxrss it starts
// afresh at exec, so the spawning driver's own memory is not counted.
long peakResidentKiB();

}  // namespace bench
