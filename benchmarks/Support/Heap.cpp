/*
 * Replaces the global `operator new` and `operator delete` with versions that count while
 * `MeasureHeap` runs its action. The counters are atomic because other threads may allocate
 * meanwhile.
 */
#include "Support/Heap.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <new>

#include <malloc.h>

namespace Benchmarks {
namespace {

// Outside a measurement nothing is counted, so that timed code runs at its usual speed.
constinit std::atomic<bool> gMeasuring = false;
constinit std::atomic<std::int64_t> gAllocations = 0;
constinit std::atomic<std::int64_t> gBytes = 0;
constinit std::atomic<std::int64_t> gPeakBytes = 0;

std::int64_t SizeOf(void* block) {
    // The block's real size, not the requested one, so a release subtracts exactly what the
    // allocation added.
    return static_cast<std::int64_t>(malloc_usable_size(block));
}

void* Allocate(std::size_t size) {
    // `malloc(0)` may return null, but `operator new` must not.
    void* block = std::malloc(std::max<std::size_t>(size, 1));
    if (block == nullptr) {
        throw std::bad_alloc();
    }
    if (gMeasuring) {
        ++gAllocations;
        const std::int64_t bytes = gBytes += SizeOf(block);
        std::int64_t peak = gPeakBytes;
        // A failed exchange reloads `peak`, so the loop ends once this or another thread has
        // stored a value at least as high.
        while (bytes > peak && !gPeakBytes.compare_exchange_weak(peak, bytes)) {
        }
    }
    return block;
}

void Release(void* block) {
    if (gMeasuring) {
        // Must come before `free`. Blocks from before the measurement can take the total below
        // zero, but the peak stays at 0 or above.
        gBytes -= SizeOf(block);
    }
    std::free(block);
}

}  // namespace

HeapUse MeasureHeap(const std::function<void()>& action) {
    gAllocations = 0;
    gBytes = 0;
    gPeakBytes = 0;
    gMeasuring = true;
    action();
    gMeasuring = false;
    return {gAllocations, gPeakBytes};
}

}  // namespace Benchmarks

// The standard library's array and nothrow forms call these.

void* operator new(std::size_t size) {
    return Benchmarks::Allocate(size);
}

void operator delete(void* block) noexcept {
    Benchmarks::Release(block);
}

void operator delete(void* block, std::size_t /*size*/) noexcept {
    Benchmarks::Release(block);
}
