#include "Common/VOR/Calibration/UserCalibration.h"

#include <algorithm>
#include <fstream>
#include <locale>
#include <utility>
#include <vector>

#include "Common/ColorLib/Matrix.h"
#include "Common/VOR/Calibration/Slots.h"
#include "Platform/Services.h"

namespace Corvane::VOR {
namespace {

static_assert(ColorLib::kMatrixFailed == VORERR_FAILED && ColorLib::kMatrixSingular == VORERR_MATRIX);

constexpr std::size_t kRows = 3;
constexpr std::int16_t kMostColours = 32;
constexpr std::uint8_t kTwoScreenPod = 'L';

/// Patches as the columns of a matrix with three rows.
class PatchMatrix {
public:
    template <typename Patch>
    explicit PatchMatrix(std::span<const Patch> patches) : mElements(kRows * patches.size()) {
        for (std::size_t patch = 0; patch < patches.size(); ++patch) {
            const Vector3 column = ColumnOf(patches[patch]);
            for (std::size_t row = 0; row < kRows; ++row) {
                mElements[row * patches.size() + patch] = column[row];
            }
        }
    }

    std::size_t Patches() const { return mElements.size() / kRows; }
    std::span<const double> Elements() const { return mElements; }
    double At(std::size_t row, std::size_t patch) const { return mElements[row * Patches() + patch]; }

private:
    static Vector3 ColumnOf(const dRGB& patch) { return {patch.R, patch.G, patch.B}; }
    static Vector3 ColumnOf(const dYxy& patch) {
        return {patch.x * patch.Y / patch.y, patch.Y, (1 - patch.x - patch.y) * patch.Y / patch.y};
    }

    std::vector<double> mElements;
};

struct Fit {
    PatchMatrix reference;
    PatchMatrix measured;
    Matrix3 matrix{};

    Result Solve() {
        return ColorLib::A_solve(reference.Elements(), kRows, reference.Patches(), measured.Elements(), kRows,
                                 measured.Patches(), matrix);
    }
};

bool HasZero(const dYxy& patch) {
    return patch.Y == 0 || patch.x == 0 || patch.y == 0;
}

bool HasZero(const dRGB& patch) {
    return patch.R == 0 || patch.G == 0 || patch.B == 0;
}

template <typename Patch>
Result RequireNoZero(std::span<const Patch> patches) {
    const auto hasZero = [](const Patch& patch) { return HasZero(patch); };
    return std::any_of(patches.begin(), patches.end(), hasZero) ? VORERR_ZERO_INPUT : VOR_SUCCESS;
}

Result RequireColours(std::int16_t count, std::int16_t fewest, std::size_t available) {
    return count >= fewest && count <= kMostColours && std::cmp_less_equal(count, available) ? VOR_SUCCESS
                                                                                             : VORERR_RANGE;
}

template <typename Measured>
Result RequireUsable(const CALDATA_BLOCK& calData, std::span<const dYxy> reference,
                     std::span<const Measured> measured) {
    VOR_TRY(RequireOpenKind(calData, kUserCalibrationKinds));
    VOR_TRY(RequireChangeableCalibration(calData));
    VOR_TRY(RequireNoZero(reference));
    return RequireNoZero(measured);
}

/// In the precision of the EEPROM. References that are all one colour, for instance, fit a singular matrix.
Result RequireRegular(Matrix3 matrix) {
    for (double& element : matrix) {
        element = static_cast<float>(element);
    }
    return ColorLib::HasIndependentRows(matrix, kRows, kRows) ? VOR_SUCCESS : VORERR_MATRIX;
}

void ListElements(std::ostream& file, const char* heading, std::span<const double> elements) {
    file << heading << '\n';
    for (const double element : elements) {
        file << element << '\n';
    }
}

void ListPatches(std::ostream& file, const char* heading, const PatchMatrix& patches) {
    file << heading << '\n';
    for (std::size_t i = 0; i < patches.Patches(); ++i) {
        file << patches.At(0, i) << ' ' << patches.At(1, i) << ' ' << patches.At(2, i) << '\n';
    }
}

/// For diagnosis only, so a file that cannot be written is no failure.
void Dump(const Fit& fit, const char* fileName) {
    std::ofstream file;
    file.imbue(std::locale::classic());
    file.open(fileName);
    file << std::scientific;
    ListElements(file, "XYZ", fit.reference.Elements());
    ListElements(file, "RGB", fit.measured.Elements());
    ListElements(file, "Matrix:", fit.matrix);
    ListPatches(file, "XYZ", fit.reference);
    ListPatches(file, "RGB", fit.measured);
}

struct Destination {
    const char* dumpFile = nullptr;
    bool secondSlot = false;
    bool preservesFactoryCalibration = true;
};

Result Store(CALDATA_BLOCK& calData, const Fit& fit, const Destination& destination) {
    VOR_TRY(RequireRegular(fit.matrix));
    if (destination.preservesFactoryCalibration) {
        VOR_TRY(PreserveFactoryCalibration(calData));
    }
    if (destination.dumpFile != nullptr) {
        Dump(fit, destination.dumpFile);
    }
    const caldatastruct record{fit.matrix, Platform::TheClock().EpochSeconds()};
    if (!destination.secondSlot) {
        return vorStoreLCDCalibrationDataToPod_M(calData, record);
    }
    VOR_TRY(vorStoreCRTCalibrationDataToPod_M(calData, record));
    calData.gCalHeader.gWhichCalData = WHICHCAL_CRT;
    return VOR_SUCCESS;
}

Result FitAndStore(CALDATA_BLOCK& calData, std::span<const dYxy> reference, std::span<const dRGB> measured,
                   const Destination& destination) {
    Fit fit{PatchMatrix(reference), PatchMatrix(measured)};
    VOR_TRY(fit.Solve());
    return Store(calData, fit, destination);
}

Result CalibrateFromChannels(CALDATA_BLOCK& calData, std::span<const dYxy> reference,
                             std::span<const dRGB> measured, const char* dumpFile) {
    VOR_TRY(RequireUsable(calData, reference, measured));
    return FitAndStore(calData, reference, measured, {dumpFile});
}

}  // namespace

Result vorStoreUserCalibration_M(CALDATA_BLOCK& calData, std::span<const dYxy, 4> dYxyReference,
                                 std::span<const dYxy, 4> dYxyMeasured) {
    const std::span<const dYxy> reference = dYxyReference;
    const std::span<const dYxy> measured = dYxyMeasured;
    VOR_TRY(RequireUsable(calData, reference, measured));
    Fit fit{PatchMatrix(reference), PatchMatrix(measured)};
    VOR_TRY(fit.Solve());
    const Matrix3 correction = fit.matrix;
    VOR_TRY(
        ColorLib::MatMult(correction, kRows, kRows, calData.gCalHeader.dMatrix, kRows, kRows, fit.matrix));
    return Store(calData, fit, {});
}

Result vorStoreUserCalibrationEx_M(CALDATA_BLOCK& calData, std::span<const dYxy, 4> dYxyReference,
                                   std::span<const dRGB, 4> dRGBMeasured) {
    return CalibrateFromChannels(calData, dYxyReference, dRGBMeasured, nullptr);
}

Result vorStoreUserCalibrationRGB_M(CALDATA_BLOCK& calData, std::span<const dYxy, 8> dYxyReference,
                                    std::span<const dRGB, 8> dRGBMeasured) {
    return CalibrateFromChannels(calData, dYxyReference, dRGBMeasured, "rgbmat.txt");
}

Result vorStoreUserCalibrationNColors_M(CALDATA_BLOCK& calData, std::span<const dYxy> dYxyReference,
                                        std::span<const dRGB> dRGBMeasured, std::int16_t sNumColors) {
    VOR_TRY(RequireOpen(calData));
    VOR_TRY(RequireColours(sNumColors, 3, std::min(dYxyReference.size(), dRGBMeasured.size())));
    const auto count = static_cast<std::size_t>(sNumColors);
    return CalibrateFromChannels(calData, dYxyReference.first(count), dRGBMeasured.first(count),
                                 "rgbmatN.txt");
}

Result vorStoreCalibrationData_M(CALDATA_BLOCK& calData, std::span<const dYxy> dYxyReference,
                                 std::span<const dRGB> dRGBMeasured, std::int16_t sNumColors,
                                 which_calibration whichcal) {
    VOR_TRY(RequireOpenKind(calData, kUserCalibrationKinds));
    const Destination destination{.dumpFile = "caldataN.txt",
                                  .secondSlot = whichcal == WHICHCAL_CRT,
                                  .preservesFactoryCalibration = calData.gEEPROM.eePodID != kTwoScreenPod};
    if (destination.secondSlot && destination.preservesFactoryCalibration) {
        return VORERR_FACTORY_SLOT;
    }
    VOR_TRY(RequireChangeableCalibration(calData));
    VOR_TRY(RequireColours(sNumColors, 4, std::min(dYxyReference.size(), dRGBMeasured.size())));
    const auto count = static_cast<std::size_t>(sNumColors);
    VOR_TRY(RequireNoZero(dYxyReference.first(count)));
    return FitAndStore(calData, dYxyReference.first(count), dRGBMeasured.first(count), destination);
}

}  // namespace Corvane::VOR
