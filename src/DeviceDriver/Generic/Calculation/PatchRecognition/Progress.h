#pragma once

#include <cstdint>

namespace Corvane::DeviceDriver::Generic::Calculation {

/// What one progress delivery holds. The numbers are those of the C interface. A step is a pair of
/// neighbouring readings; colours are CIELab for D50 and the 2° observer.
enum class RC_Key : std::int32_t {
    // One float for each step.
    RC_ScanLabL = 0,
    RC_ScanLabA = 1,
    RC_ScanLabB = 2,
    RC_ScanDeltaE = 3,
    RC_EdgeLevel = 4,

    // One float for each patch.
    RC_PatchLabL = 5,
    RC_PatchLabA = 6,
    RC_PatchLabB = 7,

    /// One integer for each patch: the step at its middle.
    RC_PatchPosition = 8,
    /// One integer, 0 to 99, that grows with the unevenness of the scan. 0 for fewer than three patches.
    RC_PatchSpacingDeviation = 9,
    /// One integer, 0 to 99, that grows with the speed of the scan. 0 for fewer than two patches.
    RC_PatchSpacingScore = 10,
};

/// Where chart recognition sends its intermediate results. The values live only for the call, and may be null
/// when the count is 0. An exception from a callback fails the recognition.
struct ProgressCallbacks {
    void (*mFloat)(RC_Key key, const float* values, unsigned count) = nullptr;
    void (*mLong)(RC_Key key, const std::int32_t* values, unsigned count) = nullptr;
};

/// Replaces the process-wide callbacks. Call it on the thread that runs the recognition.
void SetProgressCallbacks(ProgressCallbacks callbacks);

/// True while both callbacks are set. With only one, recognition reports nothing.
bool IsProgressWanted();

// Each calls its callback, if that is set.
void NotifyNewFloatValue(RC_Key key, const float* values, unsigned count);
void NotifyNewLongValue(RC_Key key, const std::int32_t* values, unsigned count);

}  // namespace Corvane::DeviceDriver::Generic::Calculation
