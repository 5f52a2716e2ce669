/*
 * Carries plain numbers to and from the byte level, which speaks to the instrument. Outgoing
 * values are turned into arrays in the instrument's byte order; answers are converted back only
 * after the request has succeeded. Besides the conversion, this layer splits long EEPROM writes,
 * limits the length of EEPROM reads and resets the instrument on construction. It holds no state
 * but the pointer to the byte level.
 */
#include "DeviceDriver/qx/LowLevel/Protocol/PontaroFunctionality.h"

#include <algorithm>
#include <limits>

#include "DeviceDriver/Generic/Configuration/EndianConversion.h"
#include "DeviceDriver/qx/LowLevel/Protocol/PontaroFunctionalityByte.h"
#include "Utilities/Exceptions/Exceptions.h"

namespace Corvane::DeviceDriver::qx::LowLevel {
namespace {

using EndianConversion::ByteArrayToShort;
using Address = PontaroFunctionalityByte::Address;
using Word = PontaroFunctionalityByte::Word;

constexpr const char* kScope = "PontaroFunctionality";
constexpr std::size_t kWriteChunkSize = 256;

Word ToWord(std::uint16_t value) {
    Word word{};
    EndianConversion::ShortToByteArray(value, word);
    return word;
}

Address ToAddress(std::uint32_t value) {
    Address address{};
    EndianConversion::LongToByteArray(value, address);
    return address;
}

// The length field has 16 bits, so 65536 would turn into 0. WriteEEPROM and ReadEEPROM limit the
// size before they call this.
Word LengthOf(std::span<const std::uint8_t> data) {
    return ToWord(static_cast<std::uint16_t>(data.size()));
}

}  // namespace

PontaroFunctionality::PontaroFunctionality(EventListener* listener, int deviceIndex)
    : mByteLevel(PontaroFunctionalityByte::Instance(listener, deviceIndex)) {
    // Covers the reset alone; a failure to open leaves from the initializer above. If the reset
    // throws, the member already built is destroyed, which lets go of the connection.
    try {
        Reset(RESET_STANDARD);
    }
    OPERATION_BOUNDARY(kScope)
}

void PontaroFunctionality::removeListener(EventListener* listener) try {
    mByteLevel->RemoveListener(listener);
}
OPERATION_BOUNDARY(kScope)

void PontaroFunctionality::MeasureRequest(std::span<std::uint8_t> readings,
                                          std::chrono::milliseconds timeout) try {
    mByteLevel->MeasureRequest(readings, timeout);
}
OPERATION_BOUNDARY(kScope)

void PontaroFunctionality::SetMeasureParameters(std::uint16_t integrationTicks, std::uint16_t extraTime,
                                                std::uint16_t readingCount, std::uint8_t flags) try {
    // The first three arguments have the same type, so a swapped order would still compile.
    mByteLevel->SetMeasureParameters(ToWord(integrationTicks), ToWord(extraTime), ToWord(readingCount),
                                     flags);
}
OPERATION_BOUNDARY(kScope)

PontaroFunctionality::MeasureParameters PontaroFunctionality::GetMeasureParameters() try {
    Word ticks{};
    Word extraTime{};
    Word readingCount{};
    std::uint8_t flags = 0;
    std::uint8_t lastByte = 0;
    mByteLevel->GetMeasureParameters(ticks, extraTime, readingCount, flags, lastByte);
    // Filled by position, so this order must match the members of the struct.
    return {ByteArrayToShort(ticks), ByteArrayToShort(extraTime), ByteArrayToShort(readingCount), flags,
            lastByte};
}
OPERATION_BOUNDARY(kScope)

void PontaroFunctionality::SetMeasureMode(std::uint8_t mode) try { mByteLevel->SetMeasureMode(mode); }
OPERATION_BOUNDARY(kScope)

PontaroFunctionality::MeasureMode PontaroFunctionality::GetMeasureMode() try {
    MeasureMode mode;
    mByteLevel->GetMeasureMode(mode.modeCount, mode.currentMode, mode.unused, mode.extraTimeFactor,
                               mode.tickMicroseconds, mode.flags);
    return mode;
}
OPERATION_BOUNDARY(kScope)

void PontaroFunctionality::WriteEEPROM(std::uint32_t address, std::span<const std::uint8_t> data) try {
    // 600 bytes at 0x1000 go out as 256 at 0x1000, 256 at 0x1100 and 88 at 0x1200. Empty data
    // sends nothing.
    for (std::uint32_t offset = 0; offset < data.size(); offset += kWriteChunkSize) {
        const auto chunk = data.subspan(offset, std::min(kWriteChunkSize, data.size() - offset));
        mByteLevel->WriteEEPROM(ToAddress(address + offset), LengthOf(chunk), chunk);
    }
}
OPERATION_BOUNDARY(kScope)

std::size_t PontaroFunctionality::ReadEEPROM(std::uint32_t address, std::span<std::uint8_t> data) try {
    // A longer size would not fit the Word that carries the length.
    if (data.size() > std::numeric_limits<std::uint16_t>::max()) {
        throw DataException("EEPROM read too long", Here(kScope));
    }
    // An empty buffer gives 0 without a request.
    return data.empty() ? 0 : mByteLevel->ReadEEPROM(ToAddress(address), LengthOf(data), data);
}
OPERATION_BOUNDARY(kScope)

void PontaroFunctionality::WriteCPLD(std::uint16_t first, std::uint16_t second, std::uint16_t third) try {
    mByteLevel->WriteCPLD(ToWord(first), ToWord(second), ToWord(third));
}
OPERATION_BOUNDARY(kScope)

std::uint16_t PontaroFunctionality::ReadCPLD() try {
    Word word{};
    mByteLevel->ReadCPLD(word);
    return ByteArrayToShort(word);
}
OPERATION_BOUNDARY(kScope)

void PontaroFunctionality::DownloadFirmware(std::uint16_t address, std::span<const std::uint8_t> block,
                                            bool toEeprom) try {
    // The EEPROM path widens the address to four bytes and adds a length; the RAM path passes the
    // plain number.
    if (toEeprom) {
        mByteLevel->DownloadEEPROMFirmware(ToAddress(address), LengthOf(block), block);
    } else {
        mByteLevel->DownloadRAMFirmware(address, block);
    }
}
OPERATION_BOUNDARY(kScope)

PontaroFunctionality::Misc PontaroFunctionality::GetMISC() try {
    std::uint8_t variant = 0;
    std::uint8_t powerState = 0;
    Word revision{};
    Word item2006{};
    Word rawValueLimit{};
    mByteLevel->GetMISC(variant, revision, powerState, item2006, rawValueLimit);
    // Again by position: the struct keeps the revision second, between variant and power state.
    return {variant, ByteArrayToShort(revision), powerState, ByteArrayToShort(item2006),
            ByteArrayToShort(rawValueLimit)};
}
OPERATION_BOUNDARY(kScope)

void PontaroFunctionality::Reset(std::uint16_t code) try { mByteLevel->Reset(ToWord(code)); }
OPERATION_BOUNDARY(kScope)

void PontaroFunctionality::StartScan(std::size_t recordSize, std::chrono::milliseconds timeout) try {
    mByteLevel->StartScan(recordSize, timeout);
}
OPERATION_BOUNDARY(kScope)

std::size_t PontaroFunctionality::GetScanData(std::span<std::uint8_t> buffer) try {
    // Call after StartScan and repeat until it returns 0, as each call uses up one record.
    return mByteLevel->GetScanData(buffer);
}
OPERATION_BOUNDARY(kScope)

}  // namespace Corvane::DeviceDriver::qx::LowLevel
