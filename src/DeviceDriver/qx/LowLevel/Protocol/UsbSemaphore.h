#pragma once

#include <cstdint>

// The machine-wide semaphores "Orvix 0" to "Orvix 127". Each function returns 0, or -1 with the reason in
// `GetLastError`. None of them waits.

/// Exists from the first opening of an instrument to the first closing. It guards nothing.
inline constexpr std::int16_t kTransportSemaphore = 127;

/// Creates it with the value 0, or opens the one that exists.
int CreateSemaphore(std::int16_t index);
int LockSemaphore(std::int16_t index);
int UnlockSemaphore(std::int16_t index);

/// That it does not exist is no failure.
int DestroySemaphore(std::int16_t index);
