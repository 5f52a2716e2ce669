#include "DeviceDriver/qx/c_sdk/Modes/SampleCache.h"

#include "DeviceDriver/qx/c_sdk/SDKError.h"
#include "Utilities/Tools/LexicalCast.h"

namespace OrvixSDK {

using Corvane::Here;
using Corvane::DeviceDriver::SpectrumData;

SampleCache& SampleCache::operator=(const std::vector<SpectrumData>& spectra) try {
    std::vector<std::vector<float>> samples;
    samples.reserve(spectra.size());
    for (const SpectrumData& spectrum : spectra) {
        if (spectrum.LoadData().size() < QX_SPECTRUM_SIZE) {
            throw DataException("Data not valid", Here("SampleCache"));
        }
        samples.push_back(spectrum.LoadData());
    }
    mSpectra = std::move(samples);
    return *this;
}
OPERATION_BOUNDARY("SampleCache")

SampleCache& SampleCache::operator=(const std::vector<float>& values) try {
    mSpectra = {values};
    return *this;
}
OPERATION_BOUNDARY("SampleCache", "operator=(vector<float>")

const std::vector<float>& SampleCache::operator[](std::int32_t index) const try {
    const std::uint32_t position = index == -1 ? 0 : static_cast<std::uint32_t>(index);
    if (position >= mSpectra.size()) {
        throw SDKError(QX_IndexOutOfRange,
                       "index " + Corvane::lexical_cast<std::string>(position) + " out of range",
                       Here("SampleCache"));
    }
    return mSpectra[position];
}
OPERATION_BOUNDARY("SampleCache")

}  // namespace OrvixSDK
