/*
 * Declares the commands of the instrument as an interface on bytes, behind which a platform's
 * class does the transfers. Instance hands out that class through a pointer to the base, so
 * callers depend on no USB code. Word and Address values are arrays in the instrument's order, a
 * Word with its high byte first. StartScan fills the queue that GetScanData empties.
 */
#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <span>

#include "DeviceDriver/Generic/EventListener.h"
#include "Utilities/Tools/SmartPointer.h"

namespace Corvane::DeviceDriver::qx::LowLevel {

/// One open spectrophotometer, and its commands with every number in the instrument's byte order. The
/// contracts are those of `PontaroFunctionality`. A command that fails leaves its outputs alone.
class PontaroFunctionalityByte {
public:
    using Byte = std::uint8_t;
    using Word = std::array<Byte, 2>;
    using Address = std::array<Byte, 4>;

    /// Opens the instrument, or throws `IOException`.
    static SmartPointer<PontaroFunctionalityByte> Instance(EventListener* listener, int deviceIndex);

    virtual ~PontaroFunctionalityByte() = default;

    virtual void RemoveListener(EventListener* listener) = 0;

    virtual void StartScan(std::size_t recordSize, std::chrono::milliseconds timeout) = 0;
    virtual std::size_t GetScanData(std::span<Byte> buffer) = 0;

    virtual void MeasureRequest(std::span<Byte> readings, std::chrono::milliseconds timeout) = 0;
    virtual void SetMeasureParameters(Word ticks, Word extraTime, Word readingCount, Byte flags) = 0;
    virtual void GetMeasureParameters(Word& ticks, Word& extraTime, Word& readingCount, Byte& flags,
                                      Byte& lastByte) = 0;
    virtual void SetMeasureMode(Byte mode) = 0;
    virtual void GetMeasureMode(Byte& modeCount, Byte& currentMode, Byte& unused, Byte& extraTimeFactor,
                                Byte& tickMicroseconds, Byte& flags) = 0;

    /// One chunk.
    virtual void WriteEEPROM(Address address, Word length, std::span<const Byte> data) = 0;
    // The length tells the instrument how much to send, the span how much there is room for; the
    // caller keeps the two equal.
    virtual std::size_t ReadEEPROM(Address address, Word length, std::span<Byte> data) = 0;

    virtual void WriteCPLD(Word first, Word second, Word third) = 0;
    virtual void ReadCPLD(Word& word) = 0;

    // The address is a plain number here, unlike in the EEPROM commands.
    virtual void DownloadRAMFirmware(std::uint16_t address, std::span<const Byte> block) = 0;
    virtual void DownloadEEPROMFirmware(Address address, Word length, std::span<const Byte> block) = 0;

    // The order of these parameters is not the order of the fields in the answer.
    virtual void GetMISC(Byte& variant, Word& revision, Byte& powerState, Word& item2006,
                         Word& rawValueLimit) = 0;
    virtual void Reset(Word code) = 0;
};

}  // namespace Corvane::DeviceDriver::qx::LowLevel
