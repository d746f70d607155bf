// The window at 3840 × 2160 (a 4K projector, full screen): what a resize costs after a long
// manual session, when gamen draws its kept operations afresh at the new scale.
#include "support/harness.h"
#include "support/lesson_bench.h"

#include <QPushButton>

#include <vector>

namespace {

constexpr QSize fourK(3840, 2160);
constexpr QSize fourKLess(3836, 2156);  // another scale, so that everything is drawn afresh

struct ResizeTimes {
    std::vector<double> relayout, repaint;
    std::size_t keptOperations = 0;
};

// `steps` manual steps in abus2, back and forth over minutes 20..60, then, still inside the
// run's wait, the window is resized to and fro.
ResizeTimes resizeAfterSteps(lesson::Form1& form, bench::ScriptedWaits& platform, int steps, int resizes) {
    ResizeTimes times;
    int made = 0;
    bool forward = true;
    platform.onManualWait = [&] {
        if (made < steps) {
            if (form.lesson().minute >= 60) forward = false;
            if (form.lesson().minute <= 20 && made > 60) forward = true;
            ++made;
            bench::requestStep(form, forward);
            return true;
        }
        times.keptOperations = form.ui().gamen->keptOperations();
        for (int i = 0; i < resizes; ++i) {
            const double t0 = bench::wallSeconds();
            form.resize(i % 2 == 0 ? fourKLess : fourK);
            const double t1 = bench::wallSeconds();
            form.repaint();
            const double t2 = bench::wallSeconds();
            times.relayout.push_back(1000 * (t1 - t0));
            times.repaint.push_back(1000 * (t2 - t1));
        }
        platform.onManualWait = nullptr;
        form.endProgram();
        return true;
    };
    form.ui().abus2->click();
    return times;
}

}  // namespace

int main(int argc, char** argv) {
    bench::LessonBench lessonBench(argc, argv, fourK);
    lesson::Form1& form = lessonBench.form;
    bench::ScriptedWaits& platform = lessonBench.platform;

    constexpr int steps = 1000, resizes = 21;
    const ResizeTimes times = resizeAfterSteps(form, platform, steps, resizes);
    const double relayout = bench::median(times.relayout), repaint = bench::median(times.repaint);
    bench::row("resize at 3840 × 2160 after " + std::to_string(steps) +
                   " manual steps: controls placed and gamen drawn afresh (" + std::to_string(times.keptOperations) +
                   " kept operations), median of " + std::to_string(resizes),
               bench::fixed(relayout, 2) + " ms", "≤ 16 ms", relayout <= 16);
    bench::row("the same resizes: the whole window's repaint that follows", bench::fixed(repaint, 2) + " ms");
    return 0;
}
