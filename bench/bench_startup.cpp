// Start-up to first paint and peak memory of the lesson window against a bare Qt window.
// Each start is a process of its own; the two programs take turns so that drifts of a
// shared machine hit both alike. Usage: bench_startup <Qt platform> [starts of each]
#include "support/harness.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

extern char** environ;

namespace {

struct Start {
    double toFirstPaintMs;
    double peakKiB;
};

std::vector<std::string> environmentWith(const std::string& platform) {
    std::vector<std::string> result;
    for (char** entry = environ; *entry; ++entry)
        if (std::strncmp(*entry, "QT_QPA_PLATFORM=", 16) != 0) result.emplace_back(*entry);
    result.push_back("QT_QPA_PLATFORM=" + platform);
    return result;
}

// Spawns the program with its output on a pipe; it prints "<paint time ns> <peak KiB>".
std::optional<Start> startOnce(const char* program, const std::string& platform, const char* argument = nullptr) {
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0) return std::nullopt;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
    std::vector<std::string> environment = environmentWith(platform);
    std::vector<char*> envp;
    for (std::string& entry : environment) envp.push_back(entry.data());
    envp.push_back(nullptr);
    char* argv[] = {const_cast<char*>(program), const_cast<char*>(argument), nullptr};

    const long long spawnedAt = bench::monotonicNs();
    pid_t child = 0;
    const int failed = posix_spawn(&child, program, &actions, nullptr, argv, envp.data());
    posix_spawn_file_actions_destroy(&actions);
    close(pipeEnds[1]);
    if (failed) {
        close(pipeEnds[0]);
        return std::nullopt;
    }
    std::string output;
    char buffer[256];
    for (ssize_t n; (n = read(pipeEnds[0], buffer, sizeof buffer)) > 0;) output.append(buffer, static_cast<std::size_t>(n));
    close(pipeEnds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    long long paintedAt = 0;
    long peak = 0;
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 ||
        std::sscanf(output.c_str(), "%lld %ld", &paintedAt, &peak) != 2 || paintedAt == 0)
        return std::nullopt;
    return Start{static_cast<double>(paintedAt - spawnedAt) / 1e6, static_cast<double>(peak)};
}

struct Series {
    std::vector<double> ms, kib;
    bool add(const std::optional<Start>& start) {
        if (!start) return false;
        ms.push_back(start->toFirstPaintMs);
        kib.push_back(start->peakKiB);
        return true;
    }
};

std::string comparison(double program, double baseline, const char* unit, int decimals) {
    return bench::fixed(program, decimals) + " / " + bench::fixed(baseline, decimals) + " " + unit + " = " +
           bench::fixed(program / baseline, 2);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s <Qt platform> [starts of each]\n", argv[0]);
        return 2;
    }
    const std::string platform = argv[1];
    const int starts = argc > 2 ? std::atoi(argv[2]) : 25;

    Series lesson, baseline, textReference;
    // One start of each first, so that both find the libraries and fonts in the page cache.
    if (!startOnce(LESSON_PROGRAM, platform) || !startOnce(BASELINE_PROGRAM, platform)) {
        std::fprintf(stderr, "bench_startup: a program did not start on platform %s\n", platform.c_str());
        return 1;
    }
    for (int i = 0; i < starts; ++i)
        if (!lesson.add(startOnce(LESSON_PROGRAM, platform)) || !baseline.add(startOnce(BASELINE_PROGRAM, platform)) ||
            !textReference.add(startOnce(BASELINE_PROGRAM, platform, "text"))) {
            std::fprintf(stderr, "bench_startup: a start failed on platform %s\n", platform.c_str());
            return 1;
        }

    const double programMs = bench::median(lesson.ms), baselineMs = bench::median(baseline.ms);
    const double programMiB = bench::median(lesson.kib) / 1024, baselineMiB = bench::median(baseline.kib) / 1024;
    const std::string where = " (" + platform + ", median of " + std::to_string(starts) + " starts)";
    bench::row("start-up to first paint, program / baseline" + where, comparison(programMs, baselineMs, "ms", 1),
               "≤ 1.3", programMs / baselineMs <= 1.3);
    bench::row("peak resident memory, program / baseline" + where, comparison(programMiB, baselineMiB, "MiB", 1),
               "≤ 1.3", programMiB / baselineMiB <= 1.3);
    const double textMs = bench::median(textReference.ms), textMiB = bench::median(textReference.kib) / 1024;
    bench::row("reference: the bare window with one line of Japanese text" + where,
               bench::fixed(textMs, 1) + " ms, " + bench::fixed(textMiB, 1) + " MiB = " +
                   bench::fixed(textMs / baselineMs, 2) + " and " + bench::fixed(textMiB / baselineMiB, 2) +
                   " of the baseline");
    return 0;
}
