// A full automatic run of A alone at display speed 0 (no waits, so no events between the
// minutes) with all four indicators on, against the raw-Qt baseline doing the same drawing.
// Each figure is one run plus the repaint it leaves pending, the median of many.
#include "raw_lesson.h"
#include "support/harness.h"
#include "support/lesson_bench.h"

#include <QPushButton>

#include <functional>
#include <vector>

namespace {

constexpr int repetitions = 201;

double millisecondsOf(const std::function<void()>& work) {
    const double start = bench::wallSeconds();
    work();
    QCoreApplication::processEvents();  // the repaint that the work asked for
    return 1000 * (bench::wallSeconds() - start);
}

}  // namespace

int main(int argc, char** argv) {
    bench::LessonBench lessonBench(argc, argv);
    lesson::Form1& form = lessonBench.form;
    bench::setDisplaySpeed(form, 0);
    bench::RawLesson raw;
    bench::showAndSettle(raw);

    const auto runA = [&] { form.ui().a1->click(); };
    const auto runRaw = [&] { raw.play(); };
    const auto resetOnly = [&] { form.lesson().reset(); };
    std::vector<double> lessonMs, rawMs, resetMs;
    for (int i = 0; i < 5; ++i) millisecondsOf(runA), millisecondsOf(runRaw);  // warm caches and fonts
    for (int i = 0; i < repetitions; ++i) {
        lessonMs.push_back(millisecondsOf(runA));
        rawMs.push_back(millisecondsOf(runRaw));
        resetMs.push_back(millisecondsOf(resetOnly));
    }
    const double lessonMedian = bench::median(lessonMs), rawMedian = bench::median(rawMs);
    const std::string of = ", median of " + std::to_string(repetitions);
    bench::row("`a1` at display speed 0, four indicators on, program / raw QPainter baseline" + of,
               bench::fixed(lessonMedian, 3) + " / " + bench::fixed(rawMedian, 3) + " ms = " +
                   bench::fixed(lessonMedian / rawMedian, 2),
               "≤ 2", lessonMedian / rawMedian <= 2);
    bench::row("reset alone (clear, grid, axes, labels), with its repaint" + of,
               bench::fixed(bench::median(resetMs), 3) + " ms");
    return 0;
}
