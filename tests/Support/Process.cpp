/*
 * Polls a condition under a deadline, and counts this process's threads and open descriptors from
 * their entries under /proc/self.
 */
#include "Support/Process.h"

#include <chrono>
#include <filesystem>
#include <thread>

namespace Testing {
namespace {

std::size_t EntryCount(const char* directory) {
    using std::filesystem::directory_iterator;
    return std::distance(directory_iterator(directory), directory_iterator());
}

}  // namespace

bool Eventually(const std::function<bool()>& condition) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::microseconds(100));
    }
    return true;
}

std::size_t ThreadCount() {
    // The thread sanitizer starts a thread of its own along with the program's first.
    std::thread([] {}).join();
    std::size_t count = EntryCount("/proc/self/task");
    // Takes the lowest of eleven counts over at least 2 ms: a thread on its way out may drop off
    // the list meanwhile, but one that stays is in each count.
    for (int i = 0; i < 10; ++i) {
        std::this_thread::sleep_for(std::chrono::microseconds(200));
        count = std::min(count, EntryCount("/proc/self/task"));
    }
    return count;
}

std::size_t FileDescriptorCount() {
    // Includes the descriptor that reads the directory, so compare counts only with each other.
    return EntryCount("/proc/self/fd");
}

}  // namespace Testing
