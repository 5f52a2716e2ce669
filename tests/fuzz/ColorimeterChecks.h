#pragma once

#include <bit>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <set>

#include "Colorimeter/Colorimeter.h"

namespace Fuzzing {

[[noreturn]] inline void Abort(const char* what) {
    std::fprintf(stderr, "%s\n", what);
    std::abort();
}

/// The first bytes of the three dark offsets, of four bytes each, in the EEPROM of this kind.
inline std::set<std::size_t> DarkOffsets(int kind) {
    const std::size_t first = kind == 14 || kind == 16 ? 44 : 103;
    constexpr std::size_t kSecondPage = 128;
    return {first, first + 4, first + 8, kSecondPage, kSecondPage + 4, kSecondPage + 8};
}

/// Only a dark calibration writes the EEPROM, and only finite offsets where the kind that the host took the
/// instrument for keeps them. The probe of the oldest kinds puts its byte 0 back unless a reply was tampered
/// with.
inline void CheckColorimeterWrites(Simulator::Colorimeter& instrument, const Simulator::Bytes& before,
                                   bool tampered, int kind) {
    const std::set<std::size_t> offsets = DarkOffsets(kind);
    std::set<std::size_t> written;
    for (const Simulator::Display::EepromWrite& write : instrument.TakeWrites()) {
        if (write.extended || write.address == 0) {
            continue;  // the extended EEPROM holds only the dark offsets of its second page
        }
        const auto offset = offsets.upper_bound(write.address);
        if (offset == offsets.begin() || write.address >= *std::prev(offset) + 4) {
            std::fprintf(stderr, "EEPROM byte %zu written\n", write.address);
            Abort("The toolkit wrote outside the dark offsets");
        }
        written.insert(*std::prev(offset));
    }
    // The Solen kinds keep counts in the basic layout.
    const bool integers = kind == 11 || kind == 12;
    const Simulator::Bytes after = instrument.Eeprom();
    for (const std::size_t address : written) {
        std::uint32_t bits = 0;
        for (std::size_t i = 0; i < 4 && address + i < after.size(); ++i) {
            bits = bits << 8 | after[address + i];
        }
        if (!(integers && address < 128) && !std::isfinite(std::bit_cast<float>(bits))) {
            Abort("A dark offset that is not finite was stored");
        }
    }
    if (!tampered && !after.empty() && after[0] != before[0]) {
        Abort("The probe byte changed although every reply was sound");
    }
}

}  // namespace Fuzzing
