#pragma once

/// The text of this thread's latest transport call, "no error" after a success. Its next call overwrites it.
const char* GetLastError();

namespace Corvane::DeviceDriver::qx::LowLevel {

/// Sets the text "no error" and returns 0.
int UsbSucceeded();

/// Sets the text, cut to fit, and returns -1.
[[gnu::format(printf, 1, 2)]] int UsbFailed(const char* format, ...);

}  // namespace Corvane::DeviceDriver::qx::LowLevel
