/*
 * Drives the display colorimeter through the toolkit's free functions, so that the object itself
 * stores nothing but the measure mode. Construction opens the instrument and destruction closes
 * it. Calibrating and measuring both begin by selecting the matrix for the given screen type, so
 * neither relies on an earlier selection. A reading arrives as luminance and chromaticity and is
 * converted to X, Y and Z before it is returned. Failed selections, calibrations and measurements
 * become `SDKError`.
 */
#include "DeviceDriver/qx/c_sdk/Display/Kestel.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <string_view>

#include "Common/VOR/Calibration/DarkCurrent.h"
#include "Common/VOR/Calibration/Slots.h"
#include "Common/VOR/Device/Identification.h"
#include "Common/VOR/Device/Open.h"
#include "Common/VOR/Measurement/CRT.h"
#include "Common/VOR/Measurement/LCD.h"
#include "Common/VOR/Measurement/Synchronisation.h"
#include "DeviceDriver/qx/c_sdk/SDKError.h"
#include "Platform/Usb.h"
#include "Utilities/Tools/LexicalCast.h"

namespace KestelSDK {
namespace {

using namespace Corvane::VOR;
using Corvane::Here;

constexpr std::uint16_t kProductId = 0x2003;
constexpr std::uint16_t kRefreshPeriodsPerMeasurement = 100;

// A dark patch is timed over one edge, on all channels at once.
constexpr std::uint8_t kDarkPatchEdges = 1;
constexpr std::int16_t kAllChannelsAtOnce = 1;

// The host's error code, and the text to which the toolkit's own code is appended.
struct Failure {
    QX_ErrorType code;
    const char* text;
};

constexpr Failure kSelectionFailed{QX_InvalidArgument, "operation failed with code "};
constexpr Failure kCalibrationFailed{QX_OperationFailed, "calibration failed with code"};
constexpr Failure kMeasurementFailed{QX_OperationFailed, "measurement failed with code"};

// The defaults are evaluated where the call is written, so the trace names the calling method and
// its line and not this helper.
void Check(Result result, const Failure& failure, const char* operation = __builtin_FUNCTION(),
           int line = __builtin_LINE()) {
    if (result != VOR_SUCCESS) {
        throw SDKError(failure.code, failure.text + Corvane::lexical_cast<std::string>(result),
                       Here("Kestel", operation, __builtin_FILE(), line));
    }
}

Result MeasurePatch(Kestel::PatchIntensity intensity, dYxy& colour) {
    switch (intensity) {
    case Kestel::Bleak:
        return vorDarkMeasureYxy(kMetricUnits, kDarkPatchEdges, kDarkPatchEdges, kDarkPatchEdges,
                                 kAllChannelsAtOnce, colour);
    case Kestel::Bright:
        return vorMeasureYxy(kMetricUnits, colour);
    case Kestel::Auto:
        return vorAutoMeasureYxy(kMetricUnits, colour);
    }
    // Reached only by a value outside the enumeration, which the caller's check then reports as a
    // failed measurement.
    return VORERR_FAILED;
}

template <typename Value>
struct Name {
    std::string_view text;
    Value value;
};

constexpr Name<Kestel::ScreenType> kScreenTypes[] = {{"LCD", Kestel::LCD}, {"CRT", Kestel::CRT}};
constexpr Name<Kestel::PatchIntensity> kPatchIntensities[] = {
    {"Auto", Kestel::Auto}, {"Bleak", Kestel::Bleak}, {"Bright", Kestel::Bright}};

// Matches the whole text, case included, so "lcd" is refused where "LCD" is found. The last two
// defaults again place the error in the caller.
template <typename Value, std::size_t N>
Value Named(const Name<Value> (&names)[N], const std::string& text, const char* complaint,
            const char* operation = __builtin_FUNCTION(), int line = __builtin_LINE()) {
    const auto* entry = std::ranges::find(names, text, &Name<Value>::text);
    if (entry == std::end(names)) {
        throw SDKError(QX_InvalidArgument, complaint + text,
                       Here("Kestel", operation, __builtin_FILE(), line));
    }
    return entry->value;
}

std::vector<float> ToXYZ(const dYxy& colour) {
    // Y / y is the sum X + Y + Z. For x 0.25, y 0.5 and Y 100 it is 200, which gives X 50, Y 100
    // and Z 50. A y of 0 gives values that are not finite, which the caller has to refuse.
    const double sum = colour.Y / colour.y;
    return {static_cast<float>(colour.x * sum), static_cast<float>(colour.Y),
            static_cast<float>((1.0 - colour.x - colour.y) * sum)};
}

}  // namespace

Kestel::Kestel() try {
    // Set before opening, because it tells the toolkit which USB product to look for.
    vorSetVendorProduct(Corvane::Platform::kUsbVendorId, kProductId);
    std::string version;
    if (const Result result = vorOpenUSBTarvo(version); result != VOR_SUCCESS) {
        throw SDKError(QX_DeviceNotConnected,
                       "no qx-display connected (code " + Corvane::lexical_cast<std::string>(result) + ')',
                       Here("Kestel"));
    }
}
OPERATION_BOUNDARY("Kestel")

Kestel::~Kestel() {
    vorCloseCalibrator();
}

Kestel::ScreenType Kestel::TranslateScreenType(const std::string& text) try {
    return Named(kScreenTypes, text, "unknown screen type ");
}
OPERATION_BOUNDARY("Kestel")

Kestel::PatchIntensity Kestel::TranslatePatchIntensity(const std::string& text) try {
    return Named(kPatchIntensities, text, "unknown patch intensity ");
}
OPERATION_BOUNDARY("Kestel")

void Kestel::SetScreenType(ScreenType type) try {
    Check(vorSelectCalibration(type == LCD ? WHICHCAL_LCD : WHICHCAL_CRT), kSelectionFailed);
}
OPERATION_BOUNDARY("Kestel")

Kestel::ScreenType Kestel::GetScreenType() try {
    which_calibration active = WHICHCAL_CRT;
    Check(vorReturnActiveCalibration(active), kSelectionFailed);
    // Any active calibration other than the LCD one is reported as CRT.
    return active == WHICHCAL_LCD ? LCD : CRT;
}
OPERATION_BOUNDARY("Kestel")

void Kestel::SetOption(const std::string& key, const std::string& value) try {
    // An unknown key is passed over, but an unknown value for this key throws.
    if (key == QX_KEY_SCREEN_TYPE) {
        SetScreenType(TranslateScreenType(value));
    }
}
OPERATION_BOUNDARY("Kestel")

void Kestel::Calibrate(ScreenType type) try {
    SetScreenType(type);
    // Dark offsets take precedence and are taken for either screen type. Without them, only a CRT
    // in emission mode is timed. In the remaining cases selecting the matrix is all that happens,
    // and the call succeeds.
    if (vorSupportsFunction(FUNCTION_DARK_CURRENT)) {
        Check(vorSetDarkCurrentEx(), kCalibrationFailed);
    } else if (vorSupportsFunction(FUNCTION_INT_TIME) && type == CRT && mMode == MeasureMode::Emission) {
        double refreshRate = 0;
        Result result = vorMeasMonFreqAndSetIntTime(kRefreshPeriodsPerMeasurement, refreshRate);
        // The fallback's result replaces the first one, so the checks below judge whichever
        // attempt came last.
        if (result == VORERR_NOT_SUPPORTED) {
            result = vorSetIntegrationTime(kUnsynchronisedSeconds);
        }
        // Tested ahead of the general check, which would report only a bare code.
        if (result == VORERR_NO_REFRESH) {
            throw SDKError(QX_OperationFailed, "could not measure refresh rate of CRT", Here("Kestel"));
        }
        Check(result, kCalibrationFailed);
    }
}
OPERATION_BOUNDARY("Kestel")

std::vector<float> Kestel::TriggerMeasurement(ScreenType type, PatchIntensity intensity) try {
    SetScreenType(type);
    dYxy colour;
    // Ambient light has no patch, so the intensity is ignored in that mode.
    Check(mMode == MeasureMode::AmbientLight ? vorMeasureAmbient(kMetricUnits, colour)
                                             : MeasurePatch(intensity, colour),
          kMeasurementFailed);
    std::vector<float> xyz = ToXYZ(colour);
    // A y of 0, or an erased matrix.
    if (!std::ranges::all_of(xyz, [](float value) { return std::isfinite(value); })) {
        // The toolkit reported success, so its matrix error is supplied here to make the check
        // throw.
        Check(VORERR_MATRIX, kMeasurementFailed);
    }
    return xyz;
}
OPERATION_BOUNDARY("Kestel")

bool Kestel::IsConnected() {
    std::string version;
    // Reading the version serves as the probe: only the result counts, and the text is discarded.
    return TarvoGetVersionString(version) == VOR_SUCCESS;
}

bool Kestel::HasAmbientLightSupport() {
    return vorSupportsFunction(FUNCTION_AMBIENT);
}

std::uint32_t Kestel::SerialNumber() {
    return vorGetCalibratorSerialNumber();
}

}  // namespace KestelSDK
