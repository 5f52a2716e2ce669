/*
 * Turns a big-endian EEPROM image into a `TARVOEEPROMSTRUCT` with scaled numbers and printable
 * dates. The parsing forms work on bytes the caller already has and use the calibration block only
 * to learn the instrument's kind. The reading forms fetch the bytes first and then decode them the
 * same way. The extended forms fill the basic fields before they add the factory's dark offsets.
 */
#include "Common/VOR/Memory/HostView.h"

#include <ctime>

#include "Common/VOR/Memory/Access.h"

namespace Corvane::VOR {
namespace {

using Image = std::span<const std::uint8_t>;

// The span does not promise a bounds check, so `address + sizeof(T)` must lie within the image.
template <WireNumber T>
T FieldAt(Image image, std::size_t address) {
    return FromBigEndian<T>(image.subspan(address).first<sizeof(T)>());
}

// `Stored` sets the width and the stride in the image, and each value is converted to `Shown` on
// assignment. For floats at address 4, element 2 is read from 4 + 2 * 4 = 12.
template <WireNumber Stored, typename Shown, std::size_t kCount>
void CopyFields(Image image, std::size_t address, std::array<Shown, kCount>& fields) {
    for (std::size_t i = 0; i < kCount; ++i) {
        fields[i] = FieldAt<Stored>(image, address + i * sizeof(Stored));
    }
}

DateText DateAt(Image image, std::size_t address) {
    const std::string line = FormatDate(FieldAt<std::uint32_t>(image, address));
    DateText text{};
    // An empty line must be skipped, as `size() - 1` would wrap. A usual `ctime` line has 25
    // characters: 24 are copied, the newline is dropped, and the zeroed array supplies the
    // terminator.
    if (!line.empty() && line.size() < text.size()) {
        line.copy(text.data(), line.size() - 1);
    }
    return text;
}

}  // namespace

std::string FormatDate(std::uint32_t date) {
    const auto time = static_cast<std::time_t>(date);
    DateText text{};
    // `ctime_r` needs room for at least 26 characters, which `DateText` provides.
    return ctime_r(&time, text.data()) != nullptr ? text.data() : "";
}

Result TarvoParseEEPROMStruct_M(const CALDATA_BLOCK& calData,
                                std::span<const std::uint8_t, BasicLayout::kSize> eebufptr,
                                TARVOEEPROMSTRUCT& ee) {
    using namespace BasicLayout;
    ee.ulSerialNo = FieldAt<std::uint32_t>(eebufptr, kSerialNumber);
    CopyFields<float>(eebufptr, kMatrix, ee.dMatrix1);
    // Stored in nanoseconds: 4000 becomes 4e-6 s.
    ee.dIntTimeRes = FieldAt<std::uint16_t>(eebufptr, kIntTimeResolution) * 1e-9;
    // Stored in hundredths of a hertz: 5994 becomes 59.94 Hz.
    ee.dCalMonFreq = FieldAt<std::uint16_t>(eebufptr, kCalMonFreq) * 0.01;
    ee.usRedFieldCount = FieldAt<std::uint16_t>(eebufptr, kCalRedCount);
    ee.usGreenFieldCount = FieldAt<std::uint16_t>(eebufptr, kCalGreenCount);
    ee.usBlueFieldCount = FieldAt<std::uint16_t>(eebufptr, kCalBlueCount);
    ee.szCalibrationDate1 = DateAt(eebufptr, kCalDate);
    CopyFields<float>(eebufptr, kMatrix2, ee.dMatrix2);
    ee.szCalibrationDate2 = DateAt(eebufptr, kCalDate2);
    ee.dMeasResolution = FieldAt<float>(eebufptr, kMeasResolution);
    ee.szStationCalibrationDate = DateAt(eebufptr, kStationCalibrationDate);
    ee.ucWhichCalibrationStation = eebufptr[kWhichCalStation];
    // The same bytes hold integers or floats depending on the kind. Only the matching member is
    // written; the other keeps what the caller had in it.
    if (KindSet{calSOLEN_RGB, calSOLEN_LCD}.Contains(calData.gCalHeader.gCalType)) {
        CopyFields<std::uint32_t>(eebufptr, kDarkCurrent, ee.ulDarkCurrent);
    } else {
        CopyFields<float>(eebufptr, kDarkCurrent, ee.dDarkCurrent);
    }
    ee.ucSolenDataFormat = eebufptr[kSolenDataFormat];
    ee.ucPodID = eebufptr[kPodID];
    ee.usEEPROMVersion = FieldAt<std::uint16_t>(eebufptr, kEEPROMVersion);
    return VOR_SUCCESS;
}

Result TarvoParseExtendedEEPROMStruct_M(const CALDATA_BLOCK& calData,
                                        std::span<const std::uint8_t, kExtendedImageSize> ucEEbufptr,
                                        TARVOEEPROMSTRUCT& ee) {
    VOR_TRY(TarvoParseEEPROMStruct_M(calData, ucEEbufptr.first<BasicLayout::kSize>(), ee));
    CopyFields<float>(ucEEbufptr, SecondPage::kDarkCurrentFactory, ee.dFactoryDarkCurrent);
    return VOR_SUCCESS;
}

Result TarvoReadEEPROMStruct_M(CALDATA_BLOCK& calData, TARVOEEPROMSTRUCT& ee) {
    std::array<std::uint8_t, BasicLayout::kSize> image{};
    // A failed transfer returns before parsing, so `ee` is left as it was.
    VOR_TRY(TarvoReadEntireEEPROM_M(calData, image));
    return TarvoParseEEPROMStruct_M(calData, image, ee);
}

Result TarvoReadExtendedEEPROMStruct_M(CALDATA_BLOCK& calData, TARVOEEPROMSTRUCT& ee) {
    VOR_TRY(TarvoReadEEPROMStruct_M(calData, ee));
    std::array<std::uint8_t, sizeof(PerChannel<float>)> offsets{};
    // The third argument is an end address. `kExtendedImageSize` minus the start is exactly the
    // size of `offsets`, so the buffer check passes.
    VOR_TRY(TarvoReadEEPROM_M(calData, SecondPage::kDarkCurrentFactory, kExtendedImageSize, offsets));
    // `offsets` starts with the first float, hence address 0 here and not `kDarkCurrentFactory`.
    CopyFields<float>(offsets, 0, ee.dFactoryDarkCurrent);
    return VOR_SUCCESS;
}

}  // namespace Corvane::VOR
