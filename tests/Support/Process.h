#pragma once

#include <cstddef>
#include <functional>

namespace Testing {

/// Waits for another thread to bring the condition about. False after 30 s, which only a fault takes.
[[nodiscard]] bool Eventually(const std::function<bool()>& condition);

/// A joined thread can stay listed for a moment, so compare this through `Eventually`.
std::size_t ThreadCount();
std::size_t FileDescriptorCount();

}  // namespace Testing
