#include <algorithm>

#include "DeviceDriver/Generic/Configuration/PropertyId.h"
#include "DeviceDriver/qx/LowLevel/PontaroLowLevelDriver.h"
#include "Platform/SaturatingCast.h"
#include "Utilities/Exceptions/Exceptions.h"

namespace Corvane::DeviceDriver::qx::LowLevel {
namespace {

using namespace std::chrono_literals;

constexpr int kSpotAttempts = 2;
constexpr auto kSpotMargin = 5s;
/// A scan waits for the user, who may take a while to begin.
constexpr auto kScanMargin = 60s;

bool IsOne(const Properties& conditions, std::uint16_t id) {
    return conditions.GetProperty(id).AsLong() == 1;
}

/// As the instrument takes its flags, so that what it does and what is read and counted agree.
bool IsOn(const Properties& conditions, std::uint16_t id) {
    return conditions.GetProperty(id).AsLong() != 0;
}

void append(RawRows& target, RawRows source) {
    std::ranges::move(source, std::back_inserter(target));
}

/// Fills the buffer with the scan's next readings, as far as they last, and returns that part of it.
std::span<const std::uint8_t> TakeReadings(PontaroFunctionality& functionality,
                                           std::span<std::uint8_t> buffer) {
    std::size_t filled = 0;
    while (filled < buffer.size() &&
           functionality.GetScanData(buffer.subspan(filled, kBytesPerReading)) > 0) {
        filled += kBytesPerReading;
    }
    return buffer.first(filled);
}

}  // namespace

/// The conditions of one measurement. Times are in seconds.
struct PontaroLowLevelDriver::Request {
    explicit Request(const Properties& conditions)
        : readingCount(
              std::clamp(conditions.GetProperty(PropertyId::ReadingCount).AsLong(), 0, kMaxReadingCount)),
          gain(conditions.GetProperty(PropertyId::Gain).AsLong()),
          integrationTime(conditions.GetProperty(PropertyId::IntegrationTime).AsFloat()),
          extraTime(conditions.GetProperty(PropertyId::ExtraTime).AsFloat()),
          lampOff(IsOn(conditions, PropertyId::LampOff)),
          scan(IsOn(conditions, PropertyId::ScanMode)),
          simulatedDark(IsOne(conditions, PropertyId::SimulatedDark)),
          allowLogDump(IsOne(conditions, PropertyId::AllowLogDump)),
          countedReadings(static_cast<std::size_t>(PontaroRAM::GetScanReadingCount(conditions))) {
        PontaroRAM::CheckReadingCounts(conditions);
    }

    float DurationOf(std::size_t readings) const {
        return static_cast<float>(readings) * integrationTime + extraTime;
    }

    std::chrono::milliseconds SpotTimeout() const {
        const std::chrono::seconds expected(SaturatingCast<std::int32_t>(DurationOf(readingCount) + 0.5f));
        return 2 * std::max(expected, 1s) + kSpotMargin;
    }

    std::chrono::milliseconds ScanTimeout() const {
        const float longest = std::ceil(DurationOf(kMaxScanReadings) * 1000.0f);
        return std::chrono::milliseconds(SaturatingCast<std::int32_t>(longest)) + kScanMargin;
    }

    std::vector<SensorData> ToResult(RawRows rows) const {
        if (!scan) {
            return {SensorData(std::move(rows), integrationTime, gain)};
        }
        std::vector<SensorData> result;
        result.reserve(rows.size());
        for (std::vector<std::int32_t>& row : rows) {
            RawRows single(1);
            single.front() = std::move(row);
            result.emplace_back(std::move(single), integrationTime, gain);
        }
        return result;
    }

    std::size_t readingCount;  ///< Of a spot, or of one chunk of a scan.
    std::int32_t gain;
    float integrationTime;
    float extraTime;
    bool lampOff;
    bool scan;
    bool simulatedDark;
    bool allowLogDump;
    std::size_t countedReadings;  ///< Of a scan that the host has counted; 0 where the instrument ends it.
};

std::vector<SensorData> PontaroLowLevelDriver::ExecuteMeasurement(Properties& conditions) try {
    const Request request(conditions);
    StoreData(conditions);
    RawRows rows = AcquireRows(request);
    CountMeasurement(request, rows.size());
    return request.ToResult(std::move(rows));
}
OPERATION_BOUNDARY("PontaroLowLevelDriver")

RawRows PontaroLowLevelDriver::AcquireRows(const Request& request) {
    if (request.scan) {
        return ExecuteScanMeasurement(request.readingCount, request.countedReadings, request.ScanTimeout());
    }
    if (request.lampOff && request.simulatedDark) {
        return RawRows(request.readingCount, std::vector<std::int32_t>(kPixelCount));
    }
    return ExecuteSpotMeasurement(request.readingCount, request.SpotTimeout());
}

RawRows PontaroLowLevelDriver::ExecuteSpotMeasurement(std::size_t readingCount,
                                                      std::chrono::milliseconds timeout) try {
    std::vector<std::uint8_t> bytes(readingCount * kBytesPerReading);
    for (int attempt = 1;; ++attempt) {
        try {
            mFunctionality->MeasureRequest(bytes, timeout);
            break;
        } catch (const IOException&) {
            ResetIO(RESET_AFTER_ERROR);
            if (attempt == kSpotAttempts) {
                throw;
            }
        }
    }
    return TransformRawSpectra(bytes);
}
OPERATION_BOUNDARY("PontaroLowLevelDriver")

/// The readings of a chunk share one pedestal. An incomplete last chunk is kept only when the caller has
/// asked for a number of readings, and then all of them have to come: the instrument was told to take so
/// many, so a shorter reply is a transfer that broke off.
RawRows PontaroLowLevelDriver::ExecuteScanMeasurement(std::size_t chunkReadings, std::size_t countedReadings,
                                                      std::chrono::milliseconds timeout) try {
    mFunctionality->StartScan(kBytesPerReading, timeout);
    std::vector<std::uint8_t> buffer(chunkReadings * kBytesPerReading);
    const std::size_t smallestChunk = countedReadings > 0 ? kBytesPerReading : buffer.size();
    RawRows rows;
    for (auto chunk = TakeReadings(*mFunctionality, buffer); chunk.size() >= smallestChunk;
         chunk = TakeReadings(*mFunctionality, buffer)) {
        append(rows, TransformRawSpectra(chunk));
    }
    if (rows.size() < countedReadings) {
        throw IOException(kDeviceReadFailed, Here("PontaroLowLevelDriver"));
    }
    return rows;
}
OPERATION_BOUNDARY("PontaroLowLevelDriver")

RawRows PontaroLowLevelDriver::TransformRawSpectra(std::span<const std::uint8_t> bytes) const try {
    return DecodeRawRecords(bytes, mRam.SpecialDarkSubtractionIsNeeded(),
                            LoadData(PropertyId::RawValueLimit).AsLong());
}
OPERATION_BOUNDARY("PontaroLowLevelDriver")

void PontaroLowLevelDriver::CountMeasurement(const Request& request, std::size_t readingCount) {
    const auto log = [&]() -> PontaroLog& { return GetLogData(request.allowLogDump); };
    if (request.lampOff) {
        log().Increment(PropertyId::LampOffMeasurementCount, 1);
    } else {
        log().SetFitted(PropertyId::LastIntegrationTime, request.integrationTime);
        log().Increment(PropertyId::LampOnMeasurementCount, 1);
        log().Increment(PropertyId::LampOnTime, request.DurationOf(readingCount));
    }
}

}  // namespace Corvane::DeviceDriver::qx::LowLevel
