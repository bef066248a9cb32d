/*
 * Turns a record count into a number of parts, bounded by the processors or by one shared atomic
 * limit that replaces that bound.
 */
#include "WorkParts.h"

#include <algorithm>
#include <atomic>

namespace {

// Past eight parts, the passes wait on memory more than on the processors.
constexpr int kMostParts = 8;

std::atomic<int> g_limit{0};

int Processors() {
    static const int processors = int(std::max(1u, std::thread::hardware_concurrency()));
    return processors;
}

} // namespace

int WorkPartsFor(std::size_t count, std::size_t leastPerPart) {
    const int limit = g_limit.load(std::memory_order_relaxed);
    const int most = limit > 0 ? limit : std::min(Processors(), kMostParts);
    const std::size_t fit = leastPerPart > 0 ? count / leastPerPart : count;
    // Too few records for one part give a fit of 0, raised to 1; 10 records at 4 each give 2.
    return int(std::clamp<std::size_t>(fit, 1, std::size_t(most)));
}

void LimitWorkParts(int most) {
    g_limit.store(std::max(most, 0), std::memory_order_relaxed);
}
