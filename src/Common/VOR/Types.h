#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace Corvane::VOR {

inline constexpr std::size_t kRed = 0;
inline constexpr std::size_t kGreen = 1;
inline constexpr std::size_t kBlue = 2;
inline constexpr std::array kChannels{kRed, kGreen, kBlue};

template <typename T>
using PerChannel = std::array<T, kChannels.size()>;

/// Red, green, blue or X, Y, Z.
using Vector3 = std::array<double, 3>;
/// Row-major.
using Matrix3 = std::array<double, 9>;
using Counts = PerChannel<std::uint32_t>;

/// Luminance and chromaticity.
struct dYxy {
    double Y = 0;
    double x = 0;
    double y = 0;
    double z = 0;
};

struct dXYZ {
    double X = 0;
    double Y = 0;
    double Z = 0;
};

struct dRGB {
    double R = 0;
    double G = 0;
    double B = 0;
};

/// As a `Units` argument: luminance in cd/m², illuminance in lux. Any other value leaves the instrument's own
/// foot-lamberts and foot-candles. Only Y is ever scaled.
inline constexpr std::uint16_t kMetricUnits = 1;

/// Both reach the instrument over USB. They differ in the time bases assumed for some kinds.
enum WhichComm : std::int32_t { commSERIAL = 0, commUSB = 1 };

enum CommStatus : std::int32_t { statusCLOSED = 0, statusOPEN = 1 };

/// Each of the two stored matrices goes by two names.
enum which_calibration : std::int32_t {
    WHICHCAL_FACTORY = 0,  ///< The second slot.
    WHICHCAL_CRT = 0,
    WHICHCAL_USER = 1,  ///< The first slot.
    WHICHCAL_LCD = 1,
    WHICHCAL_AMBIENT = 100,
};

enum measure_type : std::int32_t {
    MEASTYPE_LCD_SIM = 1,       ///< Times the edges of all channels at once.
    MEASTYPE_LCD_SEQ = 2,       ///< Times them channel by channel.
    MEASTYPE_CRT_FIXED = 3,     ///< Counts over the current integration time.
    MEASTYPE_CRT_AUTOFREQ = 4,  ///< Synchronises to the refresh, counts, and times the dark channels.
    MEASTYPE_CRT_AUTODARK = 5,  ///< The same without synchronising.
};

enum DeviceFunctions : std::int32_t {
    FUNCTION_DARK_CURRENT = 1,
    FUNCTION_FREQUENCY_SENSOR = 2,
    FUNCTION_INT_TIME = 3,
    FUNCTION_AMBIENT = 4,
};

enum hxlum_gain : std::int32_t { HXLUM_HIGH_RANGE = 0, HXLUM_MID_RANGE = 1, HXLUM_LOW_RANGE = 2 };

enum sync_type : std::int32_t { SYNC_NONE = 0, SYNC_FREQ_SENSOR = 1, SYNC_GREEN_CHANNEL = 2 };

}  // namespace Corvane::VOR
