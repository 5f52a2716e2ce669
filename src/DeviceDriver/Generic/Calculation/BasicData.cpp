/*
 * Holds the arithmetic and bookkeeping for lists of data sets. Access to values goes through
 * LoadData, which refuses when no set is current, and the arithmetic operators go through Combine,
 * which checks that both operands match before it changes the left one. Only the two current sets
 * take part in an operation, so callers step or rewind the list themselves.
 */
#include "DeviceDriver/Generic/Calculation/BasicData.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "DeviceDriver/Generic/Calculation/ErrorTexts.h"
#include "Utilities/Exceptions/Exceptions.h"

namespace Corvane::DeviceDriver::Generic::Calculation {
namespace {

constexpr double kTimeTolerance = 0.001;  // seconds

// The check comes first, so a mismatch leaves the target as it was. It also guarantees equal
// lengths, without which the transform could run past the end of the operand.
void Combine(BasicData& target, const BasicData& operand, auto operation) {
    target.ThrowIfDataNotConsistent(operand);
    BasicData::DataSet& values = target.LoadData();
    std::transform(values.begin(), values.end(), operand.LoadData().begin(), values.begin(), operation);
}

// Float division would quietly give an infinity or a NaN here, so a zero divisor is caught
// explicitly.
float Divide(float dividend, float divisor) {
    if (divisor == 0.0f) {
        throw CalculationException("Unable to divide (division by zero)", Here("BasicData", "operator/="));
    }
    return dividend / divisor;
}

}  // namespace

void BasicData::StoreData(DataSet values) try { LoadData() = std::move(values); }
OPERATION_BOUNDARY("BasicData")

const BasicData::DataSet& BasicData::LoadData() const try {
    ThrowIfDataNotValid();
    return mDataSets[mCurrentSet];
}
OPERATION_BOUNDARY("BasicData")

BasicData::DataSet& BasicData::LoadData() try {
    ThrowIfDataNotValid();
    return mDataSets[mCurrentSet];
}
OPERATION_BOUNDARY("BasicData")

BasicData& BasicData::operator-=(const BasicData& other) try {
    Combine(*this, other, std::minus());
    return *this;
}
OPERATION_BOUNDARY("BasicData")

BasicData& BasicData::operator*=(const BasicData& other) try {
    Combine(*this, other, std::multiplies());
    return *this;
}
OPERATION_BOUNDARY("BasicData")

BasicData& BasicData::operator/=(const BasicData& other) try {
    Combine(*this, other, Divide);
    return *this;
}
OPERATION_BOUNDARY("BasicData")

void BasicData::operator++(int) {
    // Adding 1 on the left also covers an empty list, where size() - 1 would wrap around to a huge
    // number.
    if (mCurrentSet + 1 < mDataSets.size()) {
        ++mCurrentSet;
    }
}

void BasicData::SetSize(std::size_t sets) try {
    mDataSets.resize(sets);
    // After shrinking, the old position could lie beyond the last set.
    Begin();
}
OPERATION_BOUNDARY("BasicData")

bool BasicData::DataIsFinite() const {
    // A list without sets, or with empty ones, counts as finite, so this does not replace
    // DataIsValid.
    return std::all_of(mDataSets.begin(), mDataSets.end(), [](const DataSet& set) {
        return std::all_of(set.begin(), set.end(), [](float value) { return std::isfinite(value); });
    });
}

void BasicData::ThrowIfDataNotValid() const try {
    if (!DataIsValid()) {
        throw DataException("Data not valid", Here("BasicData"));
    }
}
OPERATION_BOUNDARY("BasicData")

void BasicData::ThrowIfDataNotConsistent(const BasicData& other) const try {
    if (LoadData().size() != other.LoadData().size()) {
        throw CalculationException(ErrorTexts::kDifferentSize, Here("BasicData"));
    }
    // The raw numbers are compared, so gains 1 and 2 differ although both count as low.
    if (mGain != other.mGain) {
        throw CalculationException("Unable to calculate (different gain)", Here("BasicData"));
    }
    // Times of 0.1000 s and 0.1005 s match, while 0.100 s and 0.102 s do not.
    if (mIntegrationTime < other.mIntegrationTime - kTimeTolerance ||
        mIntegrationTime > other.mIntegrationTime + kTimeTolerance) {
        throw CalculationException("Unable to calculate (different integration time)", Here("BasicData"));
    }
}
OPERATION_BOUNDARY("BasicData")

void BasicData::Reset(DataSet values, float integrationTime, std::int32_t gain) {
    // This has to come first, because StoreData needs a current set to replace.
    SetSize(1);
    StoreData(std::move(values));
    mIntegrationTime = integrationTime;
    mGain = gain;
}

}  // namespace Corvane::DeviceDriver::Generic::Calculation
