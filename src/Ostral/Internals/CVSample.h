#pragma once

#include <cstdint>
#include <vector>

#include "Ostral/CVSpectrum.h"

namespace Corvane::Ostral::Internals {

/// The spectra measured on one sample. The first is the sample's value.
class CVSample {
public:
    /// Appends; it never replaces the value.
    void SetSpectrum(const CVSpectrum& spectrum);

    /// Copies the value, whatever the conditions. False, with `spectrum` untouched, for an empty sample.
    bool GetSpectrum(const CVMeasureConditions& conditions, CVSpectrum& spectrum) const;

    /// The value without a copy, valid until the sample changes; null for an empty sample.
    const CVSpectrum* FindSpectrum() const { return mSpectra.empty() ? nullptr : &mSpectra.front(); }

    /// Appends the other's spectra, and returns how many this sample then holds.
    std::int16_t AddSample(const CVSample& other);

    /// Compares the values only. An empty sample equals only an empty one.
    bool operator==(const CVSample& other) const;

private:
    std::vector<CVSpectrum> mSpectra;
};

}  // namespace Corvane::Ostral::Internals
