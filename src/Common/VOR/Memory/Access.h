#pragma once

#include "Common/VOR/BigEndian.h"
#include "Common/VOR/Context.h"
#include "Common/VOR/Memory/Layout.h"

// The instrument's EEPROM, a byte at a time. Whatever spans several bytes stops at the first failure.
namespace Corvane::VOR {

/// Asks up to five times for a reply with the right echo, and is `VORERR_FAILED` without one. A `calRAVIK`,
/// which keeps no calibration there, is excused from the echo.
Result TarvoReadEEPROMByte_M(CALDATA_BLOCK& calData, std::uint8_t address, std::uint8_t& data);
/// Reads first, and spares a cell that already holds the value. Does not verify.
Result TarvoWriteEEPROMByte_M(CALDATA_BLOCK& calData, std::uint8_t address, std::uint8_t data);
Result TarvoForceWriteEEPROMByte_M(CALDATA_BLOCK& calData, std::uint8_t address, std::uint8_t data);

/// Whether a read failed because the instrument answered, but not properly.
constexpr bool IsImproperReply(Result read) {
    return read == VORERR_FAILED || read == VORERR_SHORT_REPLY;
}

// Consecutive bytes, by the rules above. `VORERR_FAILED` for a range past address 255.
Result ReadEEPROMBytes(CALDATA_BLOCK& calData, std::size_t address, std::span<std::uint8_t> bytes);
Result WriteEEPROMBytes(CALDATA_BLOCK& calData, std::size_t address, std::span<const std::uint8_t> bytes);

template <WireNumber T>
Result ReadEEPROMField(CALDATA_BLOCK& calData, std::size_t address, T& field) {
    std::array<std::uint8_t, sizeof(T)> bytes{};
    VOR_TRY(ReadEEPROMBytes(calData, address, bytes));
    field = FromBigEndian<T>(bytes);
    return VOR_SUCCESS;
}

/// After a failure, the elements before it are filled.
template <WireNumber T, std::size_t kCount>
Result ReadEEPROMField(CALDATA_BLOCK& calData, std::size_t address, std::array<T, kCount>& field) {
    for (std::size_t i = 0; i < kCount; ++i) {
        VOR_TRY(ReadEEPROMField(calData, address + i * sizeof(T), field[i]));
    }
    return VOR_SUCCESS;
}

template <WireNumber T>
Result WriteEEPROMField(CALDATA_BLOCK& calData, std::size_t address, T field) {
    return WriteEEPROMBytes(calData, address, ToBigEndian(field));
}

Result TarvoGetPodID_M(CALDATA_BLOCK& calData, std::uint8_t& PodID);
/// Destructive: the instrument passes for another kind from its next opening on.
Result TarvoSetPodID_M(CALDATA_BLOCK& calData, std::uint8_t PodID);

Result TarvoReadEntireEEPROM_M(CALDATA_BLOCK& calData, std::span<std::uint8_t, BasicLayout::kSize> ucptr);
/// Destructive: replaces the serial number and the factory calibration with whatever it is given.
Result TarvoWriteEntireEEPROM_M(CALDATA_BLOCK& calData,
                                std::span<const std::uint8_t, BasicLayout::kSize> ucptr);

// The extended EEPROM, a separate memory of the Solen kinds. Its replies' echo is not checked. The `Solen`
// forms also require an open block.

Result TarvoReadExtendedEEPROMByte_M(CALDATA_BLOCK& calData, std::uint16_t address, std::uint8_t& data);
Result TarvoWriteExtendedEEPROMByte_M(CALDATA_BLOCK& calData, std::uint16_t address, std::uint8_t data);
Result SolenReadExtendedEEPROMByte_M(CALDATA_BLOCK& calData, std::uint16_t address, std::uint8_t& data);
Result SolenWriteExtendedEEPROMByte_M(CALDATA_BLOCK& calData, std::uint16_t address, std::uint8_t data);

/// From `usOffset` up to, but without, the address `usEEsize`. `VORERR_FAILED` if the buffer is too small.
Result TarvoReadEEPROM_M(CALDATA_BLOCK& calData, std::uint16_t usOffset, std::uint16_t usEEsize,
                         std::span<std::uint8_t> ucptr);

/// Not for `calSOLEN_4`. `VORERR_FAILED` unless it is 0 to 8192 bytes that fit both memory and buffer.
Result SolenReadEEPROM_M(CALDATA_BLOCK& calData, std::uint32_t ulOffset, std::int16_t sNumBytes,
                         std::span<std::uint8_t> ucptr);

inline constexpr auto TarvoReadEEPROMByte = PlainForm<TarvoReadEEPROMByte_M>;
inline constexpr auto TarvoWriteEEPROMByte = PlainForm<TarvoWriteEEPROMByte_M>;
inline constexpr auto TarvoForceWriteEEPROMByte = PlainForm<TarvoForceWriteEEPROMByte_M>;
inline constexpr auto TarvoGetPodID = PlainForm<TarvoGetPodID_M>;
inline constexpr auto TarvoSetPodID = PlainForm<TarvoSetPodID_M>;
inline constexpr auto TarvoReadEntireEEPROM = PlainForm<TarvoReadEntireEEPROM_M>;
inline constexpr auto TarvoWriteEntireEEPROM = PlainForm<TarvoWriteEntireEEPROM_M>;
inline constexpr auto TarvoReadExtendedEEPROMByte = PlainForm<TarvoReadExtendedEEPROMByte_M>;
inline constexpr auto TarvoWriteExtendedEEPROMByte = PlainForm<TarvoWriteExtendedEEPROMByte_M>;
inline constexpr auto SolenReadExtendedEEPROMByte = PlainForm<SolenReadExtendedEEPROMByte_M>;
inline constexpr auto SolenWriteExtendedEEPROMByte = PlainForm<SolenWriteExtendedEEPROMByte_M>;
inline constexpr auto TarvoReadEEPROM = PlainForm<TarvoReadEEPROM_M>;
inline constexpr auto SolenReadEEPROM = PlainForm<SolenReadEEPROM_M>;

}  // namespace Corvane::VOR
