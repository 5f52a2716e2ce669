/*
 * Moves bytes between the host and the instrument's two memories, one command per byte. Every path
 * ends in a single-byte read or write, and the range forms loop over these, so a failure midway
 * leaves the earlier bytes transferred. Ranges are checked as `std::size_t` before an address is
 * narrowed to its wire width. Basic reads judge the reply's echo, while extended access first
 * checks the kind of instrument and sends its address with the bytes swapped. Ordinary writes read
 * the cell first and send nothing if it already matches.
 */
#include "Common/VOR/Memory/Access.h"

#include "Common/VOR/Link/Commands.h"

namespace Corvane::VOR {
namespace {

constexpr std::size_t kBasicMemorySize = 0x100;
constexpr std::size_t kExtendedMemorySize = 0x1'0000;
constexpr std::int16_t kLongestSolenRead = 8192;

// A reply repeats the address between its echo and the value.
constexpr std::size_t kBasicValueOffset = kAfterEcho + sizeof(std::uint8_t);
constexpr std::size_t kExtendedValueOffset = kAfterEcho + sizeof(std::uint16_t);

// Compares by subtraction, because `address + count` could wrap around. The first test keeps the
// subtraction from going below zero. With a size of 0x100 and address 0xFE, a count of 2 passes
// and 3 fails; address 0x100 passes only with a count of 0.
Result RequireWithin(std::size_t memorySize, std::size_t address, std::size_t count) {
    return address <= memorySize && count <= memorySize - address ? VOR_SUCCESS : VORERR_FAILED;
}

/// The one number that travels low byte first.
std::uint16_t ExtendedAddress(std::uint16_t address) {
    // The shift is done in `int`, and the cast drops what lies above 16 bits: 0x0180 becomes
    // 0x18001, then 0x8001.
    return static_cast<std::uint16_t>(address << 8 | address >> 8);
}

Result ReadExtendedBytes(CALDATA_BLOCK& calData, std::size_t address, std::size_t count,
                         std::span<std::uint8_t> buffer) {
    // Keeps the cast in the loop lossless, since no address passes 0xFFFF.
    VOR_TRY(RequireWithin(kExtendedMemorySize, address, count));
    // `first(count)` requires a buffer at least that long, so a short one is refused before any
    // traffic.
    VOR_TRY(RequireWithin(buffer.size(), 0, count));
    for (std::uint8_t& byte : buffer.first(count)) {
        VOR_TRY(TarvoReadExtendedEEPROMByte_M(calData, static_cast<std::uint16_t>(address++), byte));
    }
    return VOR_SUCCESS;
}

}  // namespace

Result TarvoReadEEPROMByte_M(CALDATA_BLOCK& calData, std::uint8_t address, std::uint8_t& data) {
    const Command command(VORCMD_READ_EEPROM, address);
    Reply reply;
    VOR_TRY(SendUntilEchoed(calData, command, reply));
    std::uint8_t value = 0;
    // With `bNoEEPROM` set the command is still exchanged, but the reply's value is not looked at
    // and the byte reads as 0.
    if (!calData.gCalHeader.bNoEEPROM) {
        VOR_TRY(ValueOf(reply, value, kBasicValueOffset));
    }
    // Judged after the value, so an error from `ValueOf` is reported ahead of a wrong echo.
    if (!command.IsEchoedBy(reply) && calData.gCalHeader.gCalType != calRAVIK) {
        return VORERR_FAILED;
    }
    // Assigned last, so the caller's byte is unchanged after a failure.
    data = value;
    return VOR_SUCCESS;
}

Result TarvoWriteEEPROMByte_M(CALDATA_BLOCK& calData, std::uint8_t address, std::uint8_t data) {
    std::uint8_t stored = 0;
    VOR_TRY(TarvoReadEEPROMByte_M(calData, address, stored));
    // Reached only after a successful read: a cell that cannot be read is not written either.
    return stored == data ? VOR_SUCCESS : TarvoForceWriteEEPROMByte_M(calData, address, data);
}

Result TarvoForceWriteEEPROMByte_M(CALDATA_BLOCK& calData, std::uint8_t address, std::uint8_t data) {
    return Send(calData, Command(VORCMD_WRITE_EEPROM, address, data));
}

Result ReadEEPROMBytes(CALDATA_BLOCK& calData, std::size_t address, std::span<std::uint8_t> bytes) {
    VOR_TRY(RequireWithin(kBasicMemorySize, address, bytes.size()));
    for (std::uint8_t& byte : bytes) {
        // `address` may step to 0x100 after the last byte, but the range check keeps that value
        // from being cast to 0 and read.
        VOR_TRY(TarvoReadEEPROMByte_M(calData, static_cast<std::uint8_t>(address++), byte));
    }
    return VOR_SUCCESS;
}

// Nothing is rolled back: when a byte fails, those before it already hold their new values.
Result WriteEEPROMBytes(CALDATA_BLOCK& calData, std::size_t address, std::span<const std::uint8_t> bytes) {
    VOR_TRY(RequireWithin(kBasicMemorySize, address, bytes.size()));
    for (const std::uint8_t byte : bytes) {
        VOR_TRY(TarvoWriteEEPROMByte_M(calData, static_cast<std::uint8_t>(address++), byte));
    }
    return VOR_SUCCESS;
}

Result TarvoGetPodID_M(CALDATA_BLOCK& calData, std::uint8_t& PodID) {
    return TarvoReadEEPROMByte_M(calData, BasicLayout::kPodID, PodID);
}

Result TarvoSetPodID_M(CALDATA_BLOCK& calData, std::uint8_t PodID) {
    return TarvoWriteEEPROMByte_M(calData, BasicLayout::kPodID, PodID);
}

Result TarvoReadEntireEEPROM_M(CALDATA_BLOCK& calData, std::span<std::uint8_t, BasicLayout::kSize> ucptr) {
    return ReadEEPROMBytes(calData, 0, ucptr);
}

// The image also covers the pod ID at 121 and the version at 126, so both are replaced with the
// rest.
Result TarvoWriteEntireEEPROM_M(CALDATA_BLOCK& calData,
                                std::span<const std::uint8_t, BasicLayout::kSize> ucptr) {
    return WriteEEPROMBytes(calData, 0, ucptr);
}

Result TarvoReadExtendedEEPROMByte_M(CALDATA_BLOCK& calData, std::uint16_t address, std::uint8_t& data) {
    VOR_TRY(RequireKind(calData, kSolenKinds));
    return Query(calData, Command(VORCMD_READ_EXT_EEPROM, ExtendedAddress(address)), data,
                 kExtendedValueOffset);
}

// The read supplies the kind check too, so other kinds are turned away before a write command is
// built.
Result TarvoWriteExtendedEEPROMByte_M(CALDATA_BLOCK& calData, std::uint16_t address, std::uint8_t data) {
    std::uint8_t stored = 0;
    VOR_TRY(TarvoReadExtendedEEPROMByte_M(calData, address, stored));
    if (stored == data) {
        return VOR_SUCCESS;
    }
    return Send(calData, Command(VORCMD_WRITE_EXT_EEPROM, ExtendedAddress(address), data));
}

Result SolenReadExtendedEEPROMByte_M(CALDATA_BLOCK& calData, std::uint16_t address, std::uint8_t& data) {
    VOR_TRY(RequireOpen(calData));
    return TarvoReadExtendedEEPROMByte_M(calData, address, data);
}

Result SolenWriteExtendedEEPROMByte_M(CALDATA_BLOCK& calData, std::uint16_t address, std::uint8_t data) {
    // Checked ahead of the kind, so a block that is not open reports that error first.
    VOR_TRY(RequireOpen(calData));
    return TarvoWriteExtendedEEPROMByte_M(calData, address, data);
}

Result TarvoReadEEPROM_M(CALDATA_BLOCK& calData, std::uint16_t usOffset, std::uint16_t usEEsize,
                         std::span<std::uint8_t> ucptr) {
    VOR_TRY(RequireKind(calData, kSolenKinds));
    // `usEEsize` is an end address, not a length: offset 128 and end 140 give 12 bytes. An end at
    // or below the offset gives 0, which succeeds without reading, where a negative difference
    // would become a huge count.
    return ReadExtendedBytes(calData, usOffset, usEEsize > usOffset ? usEEsize - usOffset : 0, ucptr);
}

Result SolenReadEEPROM_M(CALDATA_BLOCK& calData, std::uint32_t ulOffset, std::int16_t sNumBytes,
                         std::span<std::uint8_t> ucptr) {
    VOR_TRY(RequireOpenKind(calData, {calSOLEN_RGB, calSOLEN_LCD}));
    // The count is tested while still signed, because passing it on converts it to `std::size_t`.
    if (sNumBytes < 0 || sNumBytes > kLongestSolenRead) {
        return VORERR_FAILED;
    }
    return ReadExtendedBytes(calData, ulOffset, sNumBytes, ucptr);
}

}  // namespace Corvane::VOR
