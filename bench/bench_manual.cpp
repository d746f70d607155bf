// Manual runs on the real event loop: the CPU a waiting run costs while nobody touches the
// window, and the cost of one step back in `abus2` (erase twice, grid twice) against one
// step forward, each with the repaint it leaves pending.
#include "support/harness.h"
#include "support/lesson_bench.h"

#include <QPushButton>
#include <QTimer>

#include <functional>
#include <vector>

namespace {

double idleCpuShare(lesson::Form1& form) {
    double cpu0 = 0, wall0 = 0, share = -1;
    QTimer::singleShot(500, [&] {
        cpu0 = bench::cpuSeconds();
        wall0 = bench::wallSeconds();
    });
    QTimer::singleShot(5500, [&] {
        share = (bench::cpuSeconds() - cpu0) / (bench::wallSeconds() - wall0);
        form.ui().modoru->click();  // back from minute 0: the run ends
    });
    form.ui().a2->click();
    return share;
}

struct StepTimes {
    std::vector<double> forward, back;
};

// Walks abus2 from minute 0 to 80 and back to 0, `cycles` times, timing every step from
// the request to the next wait (the minute processed and repainted).
StepTimes timeSteps(lesson::Form1& form, bench::ScriptedWaits& platform, int cycles) {
    StepTimes times;
    bool forward = true, pending = false;
    int cyclesDone = 0;
    double requestedAt = 0;
    platform.onManualWait = [&] {
        const double now = bench::wallSeconds();
        if (pending) (forward ? times.forward : times.back).push_back(1000 * (now - requestedAt));
        if (forward && form.lesson().minute == 80) forward = false;
        if (!forward && form.lesson().minute == 0) {
            forward = true;
            if (++cyclesDone == cycles) {
                pending = false;
                form.ui().modoru->click();  // back from minute 0: the run ends
                return true;
            }
        }
        pending = true;
        requestedAt = bench::wallSeconds();
        bench::requestStep(form, forward);
        return true;
    };
    form.ui().abus2->click();
    platform.onManualWait = nullptr;
    return times;
}

}  // namespace

int main(int argc, char** argv) {
    bench::LessonBench lessonBench(argc, argv);
    lesson::Form1& form = lessonBench.form;
    bench::ScriptedWaits& platform = lessonBench.platform;

    const double share = idleCpuShare(form);
    bench::row("`a2` waiting for a step, untouched for 5 s: CPU time / wall time", bench::fixed(100 * share, 3) + " %",
               "< 1 %", share >= 0 && share < 0.01);

    timeSteps(form, platform, 1);  // warm-up
    constexpr int cycles = 4;
    const StepTimes times = timeSteps(form, platform, cycles);
    const double back = bench::median(times.back), forward = bench::median(times.forward);
    bench::row("`abus2`, one step back / one step forward, each with its repaint, median of " +
                   std::to_string(times.back.size()) + " each",
               bench::fixed(back, 3) + " / " + bench::fixed(forward, 3) + " ms = " + bench::fixed(back / forward, 2));
    return 0;
}
