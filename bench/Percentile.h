#pragma once

// The percentile the benchmarks report of a set of timings.

#include <algorithm>
#include <cstddef>
#include <vector>

namespace qvbench {

// The value `p` percent of the way up the sorted values (the nearest rank at or below it);
// 0 for no values.
inline double percentile(std::vector<double> values, int p) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    return values[std::min(values.size() - 1, values.size() * static_cast<std::size_t>(p) / 100)];
}

}  // namespace qvbench
