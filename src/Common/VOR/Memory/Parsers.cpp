/*
 * Loads the calibration data of an instrument into `gEEPROM`, field by field, straight from its
 * memory. Each parser follows one layout and stops at the first error. Three of them read the
 * basic memory through `ReadEEPROMField`; the extended one goes through the `Solen` byte read and
 * so needs an open block of a Solen kind. Values are stored without scaling, and fields that a
 * layout lacks keep their earlier contents.
 */
#include "Common/VOR/Memory/Parsers.h"

#include "Common/VOR/Memory/Access.h"

namespace Corvane::VOR {
namespace {

/// Reads it twice. The first reading is discarded, so its replies are not judged.
Result ReadSerialNumber(CALDATA_BLOCK& calData, std::uint8_t address) {
    // Goes byte by byte so that an improper reply at one address does not keep the others from
    // being asked. Any other error still ends the parse.
    for (std::size_t i = 0; i < sizeof(calData.gEEPROM.eeSerialNumber); ++i) {
        std::uint8_t discarded = 0;
        const Result read = ReadEEPROMField(calData, address + i, discarded);
        if (!IsImproperReply(read)) {
            VOR_TRY(read);
        }
    }
    // This second reading is the one that counts, and here an improper reply is an error.
    return ReadEEPROMField(calData, address, calData.gEEPROM.eeSerialNumber);
}

// Fills only elements 0 to 2 of the matrix, one per address. The other six are not touched.
Result ReadScatteredFactors(CALDATA_BLOCK& calData, const std::array<std::uint8_t, 3>& addresses,
                            std::array<float, 9>& matrix) {
    for (std::size_t i = 0; i < addresses.size(); ++i) {
        VOR_TRY(ReadEEPROMField(calData, addresses[i], matrix[i]));
    }
    return VOR_SUCCESS;
}

Result ReadExtendedFloats(CALDATA_BLOCK& calData, std::uint16_t address, std::array<float, 3>& fields) {
    for (float& field : fields) {
        std::array<std::uint8_t, sizeof(float)> bytes{};
        for (std::uint8_t& byte : bytes) {
            // `address` runs on across the fields: from 128, the three floats take 128 to 131, 132
            // to 135 and 136 to 139.
            VOR_TRY(SolenReadExtendedEEPROMByte_M(calData, address++, byte));
        }
        // Converted only once all four bytes have arrived, so a failure never leaves a field half
        // updated.
        KIConvertToFloat(bytes, field);
    }
    return VOR_SUCCESS;
}

}  // namespace

// The order of the reads decides what is fresh after a failure. The version comes last, so it is
// newly read only if everything before it succeeded.
Result KIParseTarvoEEPROM_M(CALDATA_BLOCK& calData) {
    using namespace BasicLayout;
    eepromStruct& image = calData.gEEPROM;
    VOR_TRY(ReadSerialNumber(calData, kSerialNumber));
    VOR_TRY(ReadEEPROMField(calData, kMatrix, image.eeMatrix));
    VOR_TRY(ReadEEPROMField(calData, kIntTimeResolution, image.eeIntTimeResolution));
    VOR_TRY(ReadEEPROMField(calData, kCalMonFreq, image.eeCalMonFreq));
    VOR_TRY(ReadEEPROMField(calData, kCalRedCount, image.eeCalRedCount));
    VOR_TRY(ReadEEPROMField(calData, kCalGreenCount, image.eeCalGreenCount));
    VOR_TRY(ReadEEPROMField(calData, kCalBlueCount, image.eeCalBlueCount));
    VOR_TRY(ReadEEPROMField(calData, kCalDate, image.eeCalDate));
    VOR_TRY(ReadEEPROMField(calData, kMatrix2, image.eeMatrix2));
    VOR_TRY(ReadEEPROMField(calData, kCalDate2, image.eeCalDate2));
    VOR_TRY(ReadEEPROMField(calData, kMeasResolution, image.eeMeasResolution));
    VOR_TRY(ReadEEPROMField(calData, kStationCalibrationDate, image.eeStationCalibrationDate));
    VOR_TRY(ReadEEPROMField(calData, kDarkCurrent, image.eeDarkCurrent));
    VOR_TRY(ReadEEPROMField(calData, kWhichCalStation, image.eeWhichCalStation));
    VOR_TRY(ReadEEPROMField(calData, kSolenDataFormat, image.eeSolenDataFormat));
    VOR_TRY(ReadEEPROMField(calData, kPodID, image.eePodID));
    return ReadEEPROMField(calData, kEEPROMVersion, image.eeEEPROMVersion);
}

Result KIParseEEPROMpage2_M(CALDATA_BLOCK& calData) {
    eepromStruct& image = calData.gEEPROM;
    // The dark offsets are stored as read; only the ambient factors below are tested for erasure.
    VOR_TRY(ReadEEPROMField(calData, SecondPage::kDarkCurrentFactory, image.eeDarkCurrentFactory));
    std::size_t address = SecondPage::kAmbientFactors;
    for (float& factor : image.eeAmbientFactors) {
        VOR_TRY(ReadEEPROMField(calData, address, factor));
        // Four erased bytes form a NaN, which compares unequal even to itself. `IsErased`
        // therefore looks at the bits, and the 1 keeps the NaN out of later arithmetic.
        if (IsErased(factor)) {
            factor = 1;
        }
        address += sizeof(factor);
    }
    return VOR_SUCCESS;
}

// Nothing is tested for erasure here, so an erased factor stays a NaN in `eeAmbientFactors`.
Result KIParseExtendedEEPROM_M(CALDATA_BLOCK& calData) {
    VOR_TRY(
        ReadExtendedFloats(calData, SecondPage::kDarkCurrentFactory, calData.gEEPROM.eeDarkCurrentFactory));
    return ReadExtendedFloats(calData, SecondPage::kAmbientFactors, calData.gEEPROM.eeAmbientFactors);
}

// The unqualified addresses are those of the compact layout: the serial number is at 8 here, not
// at 0. The pod ID and the version are taken from `BasicLayout`, as both layouts share their
// places.
Result RavikParseTeskEEPROM_M(CALDATA_BLOCK& calData) {
    using namespace CompactLayout;
    eepromStruct& image = calData.gEEPROM;
    VOR_TRY(ReadSerialNumber(calData, kSerialNumber));
    VOR_TRY(ReadScatteredFactors(calData, kMatrix, image.eeMatrix));
    VOR_TRY(ReadScatteredFactors(calData, kMatrix2, image.eeMatrix2));
    // The integration time is put into `eeCalMonFreq`, so the meaning of that field depends on
    // which parser filled it.
    VOR_TRY(ReadEEPROMField(calData, kCalIntTime, image.eeCalMonFreq));
    VOR_TRY(ReadEEPROMField(calData, kCalDate, image.eeCalDate));
    VOR_TRY(ReadEEPROMField(calData, kCalDate2, image.eeCalDate2));
    VOR_TRY(ReadEEPROMField(calData, kDarkCurrent, image.eeDarkCurrent));
    VOR_TRY(ReadEEPROMField(calData, BasicLayout::kPodID, image.eePodID));
    return ReadEEPROMField(calData, BasicLayout::kEEPROMVersion, image.eeEEPROMVersion);
}

}  // namespace Corvane::VOR
