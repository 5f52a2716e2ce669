#pragma once

#include "DeviceDriver/Generic/Calculation/PatchRecognition/Recognition.h"
#include "Utilities/Tools/SmartPointer.h"

namespace OrvixSDK {

using Corvane::DeviceDriver::SpectrumData;
using Corvane::DeviceDriver::Generic::Calculation::Recognition;

/// Recognition switched off: each reading is a sample.
class DummyRecognition final : public Recognition {
public:
    bool Execute(const std::vector<SpectrumData>& scans, std::vector<SpectrumData>& patches) override {
        patches = scans;
        return true;
    }
};

/// Throws `NullPointerException` for an empty pointer.
template <typename T, typename U>
bool instance_of(const Corvane::SmartPointer<U>& pointer) {
    return dynamic_cast<const T*>(&*pointer) != nullptr;
}

}  // namespace OrvixSDK
