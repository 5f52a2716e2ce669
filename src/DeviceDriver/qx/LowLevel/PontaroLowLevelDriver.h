#pragma once

#include <chrono>

#include "DeviceDriver/Generic/LowLevelDriver.h"
#include "DeviceDriver/qx/LowLevel/Memory/PontaroEEPROM.h"
#include "DeviceDriver/qx/LowLevel/PontaroRAM.h"
#include "DeviceDriver/qx/LowLevel/Programming.h"
#include "DeviceDriver/qx/LowLevel/RawRecords.h"

namespace Corvane::DeviceDriver::qx::LowLevel {

class PontaroLowLevelDriver final : public Generic::LowLevelDriver {
public:
    PontaroLowLevelDriver(Generic::EventListener* listener, int deviceIndex);

    void RemoveListener(Generic::EventListener* listener) override;
    std::vector<SensorData> ExecuteMeasurement(Properties& conditions) override;
    PontaroLog& GetLogData(bool allowWriteBack) override;
    bool CanStoreLog() const override { return mEeprom.IsLogWritable(); }
    Properties& LoadData(Properties& container) const override;
    void StoreData(Properties& container) override;

    /// Throws `DataException` for an id that has no type.
    Property LoadData(std::uint16_t id) const;

    const SmartPointer<PontaroFunctionality>& GetFunctionality() const { return mFunctionality; }

    /// Whether the firmware is meant for the EEPROM, as a marker in its first block tells, or for the RAM.
    static bool IsEEPROMFrimware(const FirmwareList& firmware);

private:
    void SetShortestIntegrationTime();
    void EstablishHighPowerMode();
    void RequestHighPower();
    bool HasHighPower() const;

    void RunDeviceAction(const Properties& container);
    /// Drops any failure, so that a reset on an error path never hides the error.
    void ResetIO(std::uint16_t code);
    void ProgramCPLD(const CPLDVectorList& vectors);
    void DownloadFirmware(const FirmwareList& firmware);

    struct Request;

    RawRows AcquireRows(const Request& request);
    RawRows ExecuteSpotMeasurement(std::size_t readingCount, std::chrono::milliseconds timeout);
    RawRows ExecuteScanMeasurement(std::size_t chunkReadings, std::size_t countedReadings,
                                   std::chrono::milliseconds timeout);
    RawRows TransformRawSpectra(std::span<const std::uint8_t> bytes) const;
    void CountMeasurement(const Request& request, std::size_t readingCount);

    // In this order, the usage log is written back before the instrument is closed.
    SmartPointer<PontaroFunctionality> mFunctionality;
    PontaroRAM mRam;
    PontaroEEPROM mEeprom;
};

}  // namespace Corvane::DeviceDriver::qx::LowLevel
