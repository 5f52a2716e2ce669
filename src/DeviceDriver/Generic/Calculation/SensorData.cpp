#include "DeviceDriver/Generic/Calculation/SensorData.h"

#include <algorithm>
#include <cmath>
#include <numeric>

#include "Platform/SaturatingCast.h"
#include "Utilities/Exceptions/Exceptions.h"

namespace Corvane::DeviceDriver::Generic::Calculation {
namespace {

constexpr std::int32_t kBelowAnyRawValue = -100000;
constexpr const char* kMatrixMismatch = "Different vector length in matrix multiplication";

float Polynomial(std::int32_t raw, std::span<const float> coefficients) {
    if (coefficients.size() == 1) {
        return static_cast<float>(raw);
    }
    double sum = coefficients.back();
    for (std::size_t power = coefficients.size() - 1; power-- > 0;) {
        sum = std::fma(sum, static_cast<double>(raw), static_cast<double>(coefficients[power]));
    }
    return static_cast<float>(sum);
}

/// The pixel-to-band matrix as the EEPROM holds it: only each band's run of pixels, back to back.
struct BandedMatrix {
    std::span<const std::int32_t> starts;
    std::span<const std::int32_t> counts;
    std::span<const float> coefficients;

    bool Fits(std::size_t pixels) const {
        std::int64_t used = 0;
        for (std::size_t band = 0; band < starts.size(); ++band) {
            const std::int64_t count = counts[band];
            if (count > 0 && (starts[band] < 0 || starts[band] + count > static_cast<std::int64_t>(pixels))) {
                return false;
            }
            used += std::max<std::int64_t>(count, 0);
        }
        return used <= std::ssize(coefficients);
    }

    BasicData::DataSet Times(const BasicData::DataSet& pixels) const {
        BasicData::DataSet bands(starts.size());
        auto coefficient = coefficients.begin();
        for (std::size_t band = 0; band < bands.size(); ++band) {
            double sum = 0.0;
            for (std::int32_t i = 0; i < counts[band]; ++i) {
                sum += *coefficient++ * pixels[starts[band] + i];
            }
            bands[band] = static_cast<float>(sum);
        }
        return bands;
    }
};

}  // namespace

SensorData::SensorData(RawRows rows, float integrationTime, std::int32_t gain) : mRawData(std::move(rows)) {
    SetIntegrationTime(integrationTime);
    SetGain(gain);
}

const SensorData::RawRows& SensorData::LoadRawData() const try {
    if (!RawDataIsValid()) {
        throw DataException("Unable to load raw data", Here("SensorData"));
    }
    return mRawData;
}
OPERATION_BOUNDARY("SensorData")

void SensorData::ThrowIfRawDataNotValid() const try { ThrowIfRowsShorterThan(0); }
OPERATION_BOUNDARY("SensorData")

void SensorData::ThrowIfRowsShorterThan(std::size_t length) const {
    const auto isShort = [&](const RawRow& row) { return row.size() < std::max(length, RowLength()); };
    if (!RawDataIsValid() || std::any_of(mRawData.begin(), mRawData.end(), isShort)) {
        throw DataException("Raw data is not valid", Here("SensorData", "ThrowIfRawDataNotValid"));
    }
}

void SensorData::CreateMeanValue() try {
    ThrowIfRawDataNotValid();
    if (mRawData.size() == 1) {
        return;
    }
    for (std::size_t pixel = 0; pixel < RowLength(); ++pixel) {
        std::int64_t sum = 0;
        for (const RawRow& row : mRawData) {
            sum += row[pixel];
        }
        mRawData.front()[pixel] = static_cast<std::int32_t>(sum / std::ssize(mRawData));
    }
    mRawData.resize(1);
}
OPERATION_BOUNDARY("SensorData")

void SensorData::Linearize(const std::vector<float>& coefficients) try {
    ThrowIfRawDataNotValid();
    SetSize(mRawData.size());
    for (std::size_t row = 0; row < mRawData.size(); ++row) {
        DataSet values(RowLength());
        for (std::size_t pixel = 0; pixel < values.size(); ++pixel) {
            LinearizeCore(mRawData[row][pixel], values[pixel], coefficients);
        }
        mDataSets[row] = std::move(values);
    }
}
OPERATION_BOUNDARY("SensorData")

void SensorData::LinearizeCore(std::int32_t raw, float& result, const std::vector<float>& coefficients) try {
    if (coefficients.empty()) {
        throw CalculationException("Unable to linearize", Here("SensorData"));
    }
    result = Polynomial(raw, coefficients);
}
OPERATION_BOUNDARY("SensorData")

void SensorData::DoMatrixMultiplication(const std::vector<std::int32_t>& starts,
                                        const std::vector<std::int32_t>& counts,
                                        const std::vector<float>& coefficients) try {
    if (starts.size() != counts.size()) {
        throw CalculationException(kMatrixMismatch, Here("SensorData"));
    }
    if (!DataIsValid()) {
        throw DataException("Invalid raw data for matrix multiplication", Here("SensorData"));
    }
    const BandedMatrix matrix{starts, counts, coefficients};
    const auto fits = [&](const DataSet& set) { return matrix.Fits(set.size()); };
    if (!std::all_of(mDataSets.begin(), mDataSets.end(), fits)) {
        throw CalculationException(kMatrixMismatch, Here("SensorData"));
    }
    for (DataSet& set : mDataSets) {
        set = matrix.Times(set);
    }
}
OPERATION_BOUNDARY("SensorData")

bool SensorData::SensorIsSaturated(std::int32_t threshold, std::uint32_t factor) const try {
    if (!RawDataIsValid()) {
        return false;
    }
    ThrowIfRawDataNotValid();
    std::uint64_t above = 0;
    for (const RawRow& row : mRawData) {
        for (const std::int32_t value : Pixels(row)) {
            above += value > threshold ? 1 : 0;
        }
    }
    return above > std::uint64_t{factor} * mRawData.size();
}
OPERATION_BOUNDARY("SensorData")

std::int32_t SensorData::HighestRawValue() const try {
    ThrowIfRawDataNotValid();
    std::int32_t highest = kBelowAnyRawValue;
    for (const RawRow& row : mRawData) {
        for (std::size_t pixel = 1; pixel < RowLength(); ++pixel) {
            highest = std::max(highest, row[pixel]);
        }
    }
    return highest;
}
OPERATION_BOUNDARY("SensorData")

std::int32_t SensorData::MeanRawValue() const try {
    ThrowIfRowsShorterThan(2);
    double sum = 0.0;
    for (const RawRow& row : mRawData) {
        const auto pixels = Pixels(row).subspan(1);
        sum = std::accumulate(pixels.begin(), pixels.end(), sum);
    }
    const double mean = sum / static_cast<double>(mRawData.size()) / static_cast<double>(RowLength() - 1);
    return SaturatingCast<std::int32_t>(mean + 0.5);
}
OPERATION_BOUNDARY("SensorData")

void SensorData::CopyRawToSpectrum() try {
    if (RawDataIsValid()) {
        ThrowIfRowsShorterThan(2);
    }
    mDataSets.clear();
    for (const RawRow& row : mRawData) {
        const auto pixels = Pixels(row);
        DataSet& set = mDataSets.emplace_back(pixels.begin(), pixels.end());
        set[0] = set[1];
    }
}
OPERATION_BOUNDARY("SensorData")

}  // namespace Corvane::DeviceDriver::Generic::Calculation
