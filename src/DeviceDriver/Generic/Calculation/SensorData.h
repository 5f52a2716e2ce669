#pragma once

#include <span>

#include "DeviceDriver/Generic/Calculation/BasicData.h"

namespace Corvane::DeviceDriver::Generic::Calculation {

/// One measurement as the sensor delivered it, a row of pixel counts for each of its readings, and in the
/// data sets what the calculation has made of it so far.
///
/// The first row's length is the length of all. Whatever walks the rows throws `DataException` when there is
/// none or a shorter one.
class SensorData : public BasicData {
public:
    using RawRow = std::vector<std::int32_t>;
    using RawRows = std::vector<RawRow>;

    SensorData() = default;
    SensorData(RawRows rows, float integrationTime, std::int32_t gain);

    void StoreRawData(RawRows rows) { mRawData = std::move(rows); }
    /// Throws `DataException` when there is no row.
    const RawRows& LoadRawData() const;

    void InvalidateRaw() { mRawData.clear(); }
    bool RawDataIsValid() const { return !mRawData.empty(); }
    void ThrowIfRawDataNotValid() const;

    /// Replaces the rows by one row of their means, truncated toward zero.
    void CreateMeanValue();

    /// Makes a set of each row through `LinearizeCore`, and moves to the first.
    void Linearize(const std::vector<float>& coefficients);

    /// Evaluates a polynomial whose constant term comes first. A single coefficient stands for the identity;
    /// none is a `CalculationException`.
    static void LinearizeCore(std::int32_t raw, float& result, const std::vector<float>& coefficients);

    /// Turns every set from pixels into bands. Band k weights `counts[k]` pixels from `starts[k]` on, and its
    /// coefficients follow those of band k - 1. Throws `CalculationException`, with nothing changed, when the
    /// matrix does not fit itself or a set.
    void DoMatrixMultiplication(const std::vector<std::int32_t>& starts,
                                const std::vector<std::int32_t>& counts,
                                const std::vector<float>& coefficients);

    /// Whether, on average, more than `factor` values of a row exceed the threshold. False without rows.
    bool SensorIsSaturated(std::int32_t threshold, std::uint32_t factor) const;

    // Both leave out each row's first value, which is no pixel of its own.
    std::int32_t HighestRawValue() const;
    std::int32_t MeanRawValue() const;

    /// Makes a set of each row as it is, but with the second value in place of the first. No rows give no
    /// sets.
    void CopyRawToSpectrum();

private:
    std::size_t RowLength() const { return mRawData.front().size(); }
    std::span<const std::int32_t> Pixels(const RawRow& row) const { return {row.data(), RowLength()}; }
    void ThrowIfRowsShorterThan(std::size_t length) const;

    RawRows mRawData;
};

}  // namespace Corvane::DeviceDriver::Generic::Calculation

namespace Corvane::DeviceDriver {
using Generic::Calculation::SensorData;
}  // namespace Corvane::DeviceDriver
