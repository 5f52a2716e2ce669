#include "DeviceDriver/Generic/Calculation/PatchRecognition/Progress.h"

namespace Corvane::DeviceDriver::Generic::Calculation {
namespace {

ProgressCallbacks& TheCallbacks() {
    static constinit ProgressCallbacks callbacks;
    return callbacks;
}

}  // namespace

void SetProgressCallbacks(ProgressCallbacks callbacks) {
    TheCallbacks() = callbacks;
}

bool IsProgressWanted() {
    return TheCallbacks().mFloat != nullptr && TheCallbacks().mLong != nullptr;
}

void NotifyNewFloatValue(RC_Key key, const float* values, unsigned count) {
    if (const auto callback = TheCallbacks().mFloat) {
        callback(key, values, count);
    }
}

void NotifyNewLongValue(RC_Key key, const std::int32_t* values, unsigned count) {
    if (const auto callback = TheCallbacks().mLong) {
        callback(key, values, count);
    }
}

}  // namespace Corvane::DeviceDriver::Generic::Calculation
