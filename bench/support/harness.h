// Timing, medians and the report rows that every benchmark prints. No Qt, so the start-up
// driver stays a small process of its own.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace bench {

double wallSeconds();     // monotonic
double cpuSeconds();      // CPU time of the whole process, all threads
long long monotonicNs();  // CLOCK_MONOTONIC: comparable between processes on one machine

double median(std::vector<double> values);

std::string fixed(double value, int decimals);

// One Markdown row: what was measured, the figure, the target and whether it was met
// (no verdict when there is no target).
void row(std::string_view what, std::string_view figure, std::string_view target = "—",
         std::optional<bool> met = std::nullopt);

}  // namespace bench
