#pragma once

#include <cstdint>
#include <vector>

#include "DeviceDriver/Generic/Calculation/SpectrumData.h"

namespace OrvixSDK {

/// What the last measurement in one mode left: spectra, or the colorimeter's X, Y and Z.
class SampleCache {
public:
    /// One sample from each current set. Throws `DataException`, changing nothing, unless all are whole
    /// spectra.
    SampleCache& operator=(const std::vector<Corvane::DeviceDriver::SpectrumData>& spectra);

    /// Just this one sample.
    SampleCache& operator=(const std::vector<float>& values);

    /// -1 means 0. Any other index outside the samples is `QX_IndexOutOfRange`.
    const std::vector<float>& operator[](std::int32_t index) const;

    std::size_t size() const { return mSpectra.size(); }
    void clear() { mSpectra.clear(); }

private:
    std::vector<std::vector<float>> mSpectra;
};

}  // namespace OrvixSDK
