#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace Corvane::DeviceDriver::Generic::Calculation {

// The sensor's two gains. Every value but 0 counts as the low one.
inline constexpr std::int32_t EMISSION_GAIN_HIGH = 0;
inline constexpr std::int32_t EMISSION_GAIN_LOW = 1;

/// A list of data sets, one of which is current, with the integration time and gain of the reading that they
/// came from. A set holds a value for each sensor pixel or, after the matrix, for each band.
///
/// Whatever touches the current set throws `DataException` when there is none.
class BasicData {
public:
    using DataSet = std::vector<float>;

    /// Replaces the current set, whatever its length was.
    void StoreData(DataSet values);

    // The current set. The reference lasts until the list of sets changes.
    const DataSet& LoadData() const;
    DataSet& LoadData();

    // Element by element on the two current sets, which `ThrowIfDataNotConsistent` checks first.
    BasicData& operator-=(const BasicData& other);
    BasicData& operator*=(const BasicData& other);
    /// Throws `CalculationException` at the first divisor of 0, and keeps the quotients before it.
    BasicData& operator/=(const BasicData& other);

    /// Moves to the next set. It stays on the last one, so it never ends a loop.
    void operator++(int);
    void Begin() { mCurrentSet = 0; }

    /// Drops sets or appends empty ones, and moves to the first.
    void SetSize(std::size_t sets);
    std::size_t GetSize() const { return mDataSets.size(); }

    /// Removes every set.
    void Invalidate() { mDataSets.clear(); }
    bool DataIsValid() const { return mCurrentSet < mDataSets.size(); }

    /// Whether no set holds an infinity or a NaN.
    bool DataIsFinite() const;

    void ThrowIfDataNotValid() const;

    /// Throws `CalculationException` unless the two current sets have the same length and gain and, within a
    /// millisecond, the same integration time.
    void ThrowIfDataNotConsistent(const BasicData& other) const;

    // In seconds.
    void SetIntegrationTime(float time) { mIntegrationTime = time; }
    float GetIntegrationTime() const { return mIntegrationTime; }

    void SetGain(std::int32_t gain) { mGain = gain; }
    std::int32_t GetGain() const { return mGain; }
    bool HasHighGain() const { return mGain == EMISSION_GAIN_HIGH; }

protected:
    /// Leaves nothing but this set.
    void Reset(DataSet values, float integrationTime, std::int32_t gain);

    std::vector<DataSet> mDataSets;

private:
    float mIntegrationTime = 0.0f;
    std::int32_t mGain = EMISSION_GAIN_HIGH;
    std::size_t mCurrentSet = 0;
};

}  // namespace Corvane::DeviceDriver::Generic::Calculation
