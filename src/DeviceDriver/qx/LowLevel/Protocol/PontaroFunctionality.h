#pragma once

#include <chrono>
#include <span>

#include "DeviceDriver/Generic/EventListener.h"
#include "DeviceDriver/qx/LowLevel/Protocol/PontaroProtocol.h"
#include "Utilities/Tools/SmartPointer.h"

namespace Corvane::DeviceDriver::qx::LowLevel {

class PontaroFunctionalityByte;

/// One open spectrophotometer, and its commands in plain numbers.
///
/// Commands run on the caller's thread, one at a time, and are never retried here. A transfer that fails,
/// runs out of time or, unless said otherwise, falls short throws `IOException`. Each transfer may take 5 s,
/// except where the caller gives a time-out.
class PontaroFunctionality {
public:
    struct MeasureParameters {
        std::uint16_t integrationTicks = 0;
        std::uint16_t extraTime = 0;  ///< In units of the mode's extra-time factor times its tick.
        std::uint16_t readingCount = 0;
        std::uint8_t flags = 0;     ///< From bit 0: scan, lamp off, low gain, skip the dark reading.
        std::uint8_t lastByte = 0;  ///< Of unknown meaning.
    };

    struct MeasureMode {
        std::uint8_t modeCount = 0;
        std::uint8_t currentMode = 0;  ///< From 1.
        std::uint8_t unused = 0;
        std::uint8_t extraTimeFactor = 0;  ///< Ticks for each unit of extra time.
        std::uint8_t tickMicroseconds = 0;
        std::uint8_t flags = 0;  ///< Bit 0: readings need the special dark subtraction.
    };

    struct Misc {
        std::uint8_t variant = 0;
        std::uint16_t revision = 0;
        std::uint8_t powerState = 0;
        std::uint16_t item2006 = 0;
        std::uint16_t rawValueLimit = 0;
    };

    /// Opens the instrument and sends `RESET_STANDARD`. The listener may be null; otherwise it gets the
    /// device messages, on the button thread, until it is removed or this object goes.
    PontaroFunctionality(EventListener* listener, int deviceIndex);

    PontaroFunctionality(const PontaroFunctionality&) = delete;
    PontaroFunctionality& operator=(const PontaroFunctionality&) = delete;

    /// Waits for a running delivery, so that the listener may be destroyed afterwards.
    void removeListener(EventListener* listener);

    /// Measures, and fills the whole buffer. The time-out is applied as given, so it needs its margin.
    void MeasureRequest(std::span<std::uint8_t> readings, std::chrono::milliseconds timeout);

    void SetMeasureParameters(std::uint16_t integrationTicks, std::uint16_t extraTime,
                              std::uint16_t readingCount, std::uint8_t flags);
    MeasureParameters GetMeasureParameters();

    void SetMeasureMode(std::uint8_t mode);
    MeasureMode GetMeasureMode();

    /// Writes in chunks of 256 bytes, wherever it is told to. After a failure the earlier chunks stay
    /// written.
    void WriteEEPROM(std::uint32_t address, std::span<const std::uint8_t> data);

    /// Returns how many bytes arrived; the rest of `data` is left alone. Only the caller knows whether it can
    /// do without them. More than 65535 bytes are refused with `DataException`.
    [[nodiscard]] std::size_t ReadEEPROM(std::uint32_t address, std::span<std::uint8_t> data);

    void WriteCPLD(std::uint16_t first, std::uint16_t second, std::uint16_t third);
    std::uint16_t ReadCPLD();

    /// Always throws `DeviceDriverException`: the instrument has no such command.
    void DownloadFirmware(std::uint16_t address, std::span<const std::uint8_t> block, bool toEeprom);

    Misc GetMISC();

    /// Only the low byte of the code reaches the instrument.
    void Reset(std::uint16_t code);

    /// Runs a scan to its end, or to `kMaxScanReadings`, and queues its whole records in place of any earlier
    /// ones. A scan may be short or empty. The time-out is applied as given. Record size 0 is a
    /// `DataException`.
    void StartScan(std::size_t recordSize, std::chrono::milliseconds timeout);

    /// Takes the oldest record, copies as much of it as fits, and returns that size: 0 when none is left.
    [[nodiscard]] std::size_t GetScanData(std::span<std::uint8_t> buffer);

private:
    SmartPointer<PontaroFunctionalityByte> mByteLevel;
};

}  // namespace Corvane::DeviceDriver::qx::LowLevel
