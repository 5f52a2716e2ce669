#include "DeviceDriver/qx/c_sdk/Spectrophotometer/HostFunctions.h"

#include <span>

#include "DeviceDriver/Generic/Configuration/PropertyId.h"
#include "DeviceDriver/qx/c_sdk/ContextManager.h"
#include "DeviceDriver/qx/c_sdk/Spectrophotometer/OrvixSDKProxy.h"

namespace OrvixSDK {
namespace {

template <typename Action>
void WithLiveProxy(const void* address, Action action) {
    try {
        if (auto* proxy = dynamic_cast<OrvixSDKProxy*>(ContextManager::FindProxy(address))) {
            action(*proxy);
        }
    } catch (...) {
        Corvane::RethrowIfThreadIsEnding();
    }
}

std::vector<float> CopySpectrum(const float* values) {
    ContextParameterValidator::ValidateParameter(values);
    return {values, values + QX_SPECTRUM_SIZE};
}

}  // namespace

void SetCorrecturSpectrum(void* proxy, bool enable, const float* factors) {
    WithLiveProxy(proxy, [&](OrvixSDKProxy& target) {
        const std::vector<float> correction =
            enable ? CopySpectrum(factors) : std::vector<float>(QX_SPECTRUM_SIZE, 1.0f);
        target.qx()->SetCondition(Corvane::DeviceDriver::PropertyId::CorrecturSpectrum, correction);
    });
}

void SetSpectrumVector(void* proxy, const float** spectra, std::int32_t count) {
    if (count < 0 || (count > 0 && spectra == nullptr)) {
        return;
    }
    WithLiveProxy(proxy, [&](OrvixSDKProxy& target) {
        SampleCache& samples = target.GetInfoHolder().mSamples;
        if (samples.size() == 0) {
            return;
        }
        std::vector<SpectrumData> replacements;
        for (const float* values : std::span(spectra, count)) {
            replacements.emplace_back(CopySpectrum(values));
        }
        samples = replacements;
    });
}

}  // namespace OrvixSDK
