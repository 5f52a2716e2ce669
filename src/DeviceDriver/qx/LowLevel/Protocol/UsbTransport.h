#pragma once

#include <span>

#include "DeviceDriver/qx/LowLevel/Protocol/UsbLastError.h"
#include "Platform/Usb.h"

// The spectrophotometers on USB, by device index. Nothing here retries, and no USB failure throws: unless
// said otherwise, a function returns 0, or -1 with the reason in `GetLastError`. Any thread may call them,
// but a device must not be closed while a transfer runs on it.

/// The indices 0 to 126 number the instruments: first those of product id 0x2000, then those of 0x2001.
inline constexpr std::int16_t kUsbDeviceSlots = 127;

/// For control requests and EEPROM data.
inline constexpr std::chrono::milliseconds kUsbTimeout = std::chrono::seconds(5);

/// Always 0. Only the first call does anything.
int UsbInitialize();

/// Looks for the instrument of that index among those of one product id, and opens nothing. With an index
/// above 127 it returns their number instead.
int FindUsbDevice(std::int16_t index, std::uint16_t productId,
                  Corvane::Platform::UsbDeviceInfo* found = nullptr);

/// Counts the instruments, of which a failed search finds none. Always 0.
int UsbScan(std::int16_t& count);

/// Fails for an index that is open already, and leaves it open.
int UsbOpen(std::int16_t index);

/// Always 0, also for an index that is not open.
int UsbClose(std::int16_t index);

/// One vendor request with its data stage, which fails when it falls short.
int UsbDeviceIo(std::int16_t index, std::uint8_t request, bool toHost, std::span<std::uint8_t> data);

/// A short read succeeds. Without a time-out only data, an unplug or `UsbAbort` end the wait.
int UsbRead(std::int16_t index, std::int16_t pipe, std::span<std::uint8_t> data, std::size_t& received,
            std::optional<std::chrono::milliseconds> timeout);

/// A short write fails.
int UsbWrite(std::int16_t index, std::int16_t pipe, std::span<const std::uint8_t> data);

/// Lets the pipe's running read fail, or else its next one, and clears its halt.
int UsbAbort(std::int16_t index, std::int16_t pipe);
