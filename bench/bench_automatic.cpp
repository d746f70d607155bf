// Automatic runs on the real clock and event loop: a full run of A alone at display speeds
// 100 and 10, all four indicators on. Wall time against the ideal of 81 waits, and the
// CPU time the process spends while the run waits (the wait must block, not spin).
// `bench_automatic 4k` runs the same in a window of 3840 × 2160, a 4K screen full.
#include "support/harness.h"
#include "support/lesson_bench.h"

#include <QPushButton>

#include <string>
#include <vector>

namespace {

struct Case {
    int speed;
    int runs;
    double maxTimeRatio;
    double maxCpuShare;  // 0: no target
};

void measure(lesson::Form1& form, const Case& c, const std::string& where) {
    bench::setDisplaySpeed(form, c.speed);
    std::vector<double> ratios, cpuShares;
    for (int i = 0; i < c.runs; ++i) {
        const double wall0 = bench::wallSeconds(), cpu0 = bench::cpuSeconds();
        form.ui().a1->click();
        const double wall = bench::wallSeconds() - wall0, cpu = bench::cpuSeconds() - cpu0;
        ratios.push_back(wall / (81 * c.speed / 1000.0));
        cpuShares.push_back(cpu / wall);
    }
    const std::string speed = std::to_string(c.speed);
    const std::string runs = ", median of " + std::to_string(c.runs) + " runs";
    const double ratio = bench::median(ratios), share = bench::median(cpuShares);
    bench::row("`a1`" + where + " at display speed " + speed + ": wall time / (81 × " + speed + " ms)" + runs,
               bench::fixed(ratio, 4), "≤ " + bench::fixed(c.maxTimeRatio, 2), ratio <= c.maxTimeRatio);
    const std::string cpuWhat = "`a1`" + where + " at display speed " + speed + ": CPU time / wall time" + runs;
    if (c.maxCpuShare > 0)
        bench::row(cpuWhat, bench::fixed(100 * share, 2) + " %", "≤ " + bench::fixed(100 * c.maxCpuShare, 0) + " %",
                   share <= c.maxCpuShare);
    else
        bench::row(cpuWhat, bench::fixed(100 * share, 2) + " %");
}

}  // namespace

int main(int argc, char** argv) {
    const bool fourK = argc > 1 && std::string(argv[1]) == "4k";
    bench::LessonBench lessonBench(argc, argv, fourK ? QSize(3840, 2160) : QSize());
    const std::string where = fourK ? " at 3840 × 2160" : "";
    for (const Case& c : {Case{100, 3, 1.01, 0.02}, Case{10, 9, 1.05, 0}}) measure(lessonBench.form, c, where);
    return 0;
}
