#pragma once

#include <cstdint>
#include <functional>

namespace Benchmarks {

struct HeapUse {
    std::int64_t allocations = 0;

    /// How far the bytes in use rose above their level at the start.
    std::int64_t peakBytes = 0;
};

/// What all threads, shared libraries included, take from `operator new` while the action runs. Blocks from
/// `malloc` and over-aligned ones are not seen. One measurement at a time.
HeapUse MeasureHeap(const std::function<void()>& action);

}  // namespace Benchmarks
