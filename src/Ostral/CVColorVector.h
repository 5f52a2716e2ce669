#pragma once

#include <array>
#include <cstddef>
#include <span>

#include "Ostral/CVMeasureConditions.h"

namespace Corvane::Ostral {

/// A colour value in the space that its conditions name. The fourth component is 0 except in CMYK.
class CVColorVector {
public:
    static constexpr std::size_t kNrOfComponents = 4;

    CVColorVector() = default;
    CVColorVector(float c0, float c1, float c2, const CVMeasureConditions& conditions)
        : mComponents{c0, c1, c2, 0.0f}, mMeasureConditions(conditions) {}

    /// Missing components are 0. Throws `OstralException` for more than four.
    CVColorVector(std::span<const float> components, const CVMeasureConditions& conditions);

    /// Exact, and the conditions count.
    bool operator==(const CVColorVector& other) const = default;

    // Component by component, whatever the other's colour space. The conditions stay.
    CVColorVector& operator-=(const CVColorVector& other);
    CVColorVector& operator*=(const CVColorVector& other);

    /// Euclidean, over all four components.
    float Length() const;

    // The index is not checked. The components are contiguous.
    float& operator[](std::size_t index) { return mComponents[index]; }
    const float& operator[](std::size_t index) const { return mComponents[index]; }

    const CVMeasureConditions& GetMeasureConditions() const { return mMeasureConditions; }
    void SetMeasureConditions(const CVMeasureConditions& conditions) { mMeasureConditions = conditions; }

    /// Takes `conditions`, but the physical filter of `physical`. Either may be this vector's own set.
    void SetMeasureConditions(const CVMeasureConditions& physical, const CVMeasureConditions& conditions) {
        const CVPhysicalFilterTYPE filter = physical.GetPhysicalFilter();
        mMeasureConditions = conditions;
        mMeasureConditions.SetPhysicalFilter(filter);
    }

    /// For changing one condition in place.
    CVMeasureConditions& MeasureConditions() { return mMeasureConditions; }

private:
    std::array<float, kNrOfComponents> mComponents{};
    CVMeasureConditions mMeasureConditions;
};

}  // namespace Corvane::Ostral
