#include "DeviceDriver/qx/LowLevel/PontaroLowLevelDriver.h"

#include <algorithm>

#include "DeviceDriver/Generic/Configuration/ConfigurationDataConverter.h"
#include "DeviceDriver/Generic/Configuration/PropertyValues.h"
#include "DeviceDriver/Generic/Utilities/Timing.h"
#include "Utilities/Exceptions/Exceptions.h"

namespace Corvane::DeviceDriver::Generic {

SmartPointer<LowLevelDriver> LowLevelDriver::Instance(EventListener* listener, int deviceIndex) try {
    return std::make_shared<qx::LowLevel::PontaroLowLevelDriver>(listener, deviceIndex);
}
OPERATION_BOUNDARY("LowLevelDriver")

}  // namespace Corvane::DeviceDriver::Generic

namespace Corvane::DeviceDriver::qx::LowLevel {
namespace {

// In seconds.
constexpr float kShortestTimeWithSingleMode = 0.00884f;
constexpr float kShortestTimeWithFineMode = 0.004716f;

constexpr std::int32_t kLowPower = 8;
constexpr int kPowerPolls = 22;
constexpr std::uint32_t kPowerPollMilliseconds = 100;

// The instrument does not report its filter in its variant; the EEPROM knows of it.
constexpr std::int32_t kFullVariant = 1;
constexpr std::int32_t kFullVariantWithUvFilter = 11;

constexpr std::uint8_t kEEPROMFirmwareMarker = 0xB2;

template <typename List>
const List& ListOf(const Property& trigger) {
    const List* const list = trigger.GetPayload<List>();
    if (list == nullptr) {
        throw DataException("Invalid configuration data type.", Here("PontaroLowLevelDriver", "StoreData"));
    }
    return *list;
}

}  // namespace

PontaroLowLevelDriver::PontaroLowLevelDriver(Generic::EventListener* listener, int deviceIndex) try
    : mFunctionality(std::make_shared<PontaroFunctionality>(listener, deviceIndex)),
      mRam(mFunctionality),
      mEeprom(mFunctionality) {
    SetShortestIntegrationTime();
    EstablishHighPowerMode();
}
OPERATION_BOUNDARY("PontaroLowLevelDriver")

/// The revision decides it, whatever the EEPROM says.
void PontaroLowLevelDriver::SetShortestIntegrationTime() {
    const bool singleMode = mRam.Load(PropertyId::DeviceRevision).AsLong() <= kLastSingleModeRevision;
    mEeprom.SetProperty(PropertyId::SaveIntegrationTime,
                        singleMode ? kShortestTimeWithSingleMode : kShortestTimeWithFineMode);
}

void PontaroLowLevelDriver::EstablishHighPowerMode() try {
    try {
        if (!HasHighPower()) {
            RequestHighPower();
        }
    } catch (...) {
        ResetIO(RESET_STANDARD);
        throw;
    }
    ResetIO(RESET_STANDARD);
}
OPERATION_BOUNDARY("PontaroLowLevelDriver")

void PontaroLowLevelDriver::RequestHighPower() {
    ResetIO(RESET_HIGH_POWER);
    for (int poll = 0; poll < kPowerPolls; ++poll) {
        if (HasHighPower()) {
            return;
        }
        Timing::Instance()->DeviceDriverSleep(kPowerPollMilliseconds);
    }
    throw ResourceException("Not enough power available",
                            Here("PontaroLowLevelDriver", "EstablishHighPowerMode"));
}

bool PontaroLowLevelDriver::HasHighPower() const {
    return LoadData(PropertyId::PowerState).AsLong() != kLowPower;
}

void PontaroLowLevelDriver::RemoveListener(Generic::EventListener* listener) try {
    GetFunctionality()->removeListener(listener);
}
OPERATION_BOUNDARY("PontaroLowLevelDriver")

PontaroLog& PontaroLowLevelDriver::GetLogData(bool allowWriteBack) try {
    return mEeprom.GetLog(allowWriteBack);
}
OPERATION_BOUNDARY("PontaroLowLevelDriver")

Properties& PontaroLowLevelDriver::LoadData(Properties& container) const try {
    mEeprom.Load(container);
    mRam.Load(container);
    if (container.Contains(PropertyId::DeviceVariant) &&
        mEeprom.Load(PropertyId::PhysicalFilter).AsLong() == kUvFilter &&
        container.GetProperty(PropertyId::DeviceVariant).AsLong() == kFullVariant) {
        container.SetProperty(PropertyId::DeviceVariant, kFullVariantWithUvFilter);
    }
    return container;
}
OPERATION_BOUNDARY("PontaroLowLevelDriver")

Property PontaroLowLevelDriver::LoadData(std::uint16_t id) const try {
    Properties container;
    container.SetProperty(id, ConfigurationDataConverter::GetDefaultProperty(id));
    return LoadData(container).GetProperty(id);
}
OPERATION_BOUNDARY("PontaroLowLevelDriver", "LoadData(Single)")

void PontaroLowLevelDriver::StoreData(Properties& container) try {
    mEeprom.Store(container);
    mRam.Store(container);
    RunDeviceAction(container);
}
OPERATION_BOUNDARY("PontaroLowLevelDriver")

void PontaroLowLevelDriver::RunDeviceAction(const Properties& container) {
    if (container.Contains(PropertyId::DeviceReset)) {
        ResetIO(static_cast<std::uint16_t>(container.GetProperty(PropertyId::DeviceReset).AsLong()));
    } else if (container.Contains(PropertyId::CPLDVector)) {
        ProgramCPLD(ListOf<CPLDVectorList>(container.GetProperty(PropertyId::CPLDVector)));
    } else if (container.Contains(PropertyId::FirmwareDownload)) {
        DownloadFirmware(ListOf<FirmwareList>(container.GetProperty(PropertyId::FirmwareDownload)));
    }
}

void PontaroLowLevelDriver::ResetIO(std::uint16_t code) {
    try {
        mFunctionality->Reset(code);
    } catch (...) {
        RethrowIfThreadIsEnding();
    }
}

void PontaroLowLevelDriver::ProgramCPLD(const CPLDVectorList& vectors) try {
    for (const CPLDVectorTYPE& vector : vectors) {
        mFunctionality->WriteCPLD(vector.command[0], vector.command[1], vector.command[2]);
        if (vector.verify != 0 && ((mFunctionality->ReadCPLD() ^ vector.expected) & vector.mask) != 0) {
            throw DataException("CPLD Error: Programming failed", Here("PontaroLowLevelDriver"));
        }
        Timing::Instance()->DeviceDriverSleep(std::max(vector.delayMicroseconds / 1000, 1U));
    }
}
OPERATION_BOUNDARY("PontaroLowLevelDriver")

void PontaroLowLevelDriver::DownloadFirmware(const FirmwareList& firmware) try {
    const bool toEeprom = IsEEPROMFrimware(firmware);
    for (const auto& [address, block] : firmware) {
        mFunctionality->DownloadFirmware(address, block, toEeprom);
    }
}
OPERATION_BOUNDARY("PontaroLowLevelDriver")

bool PontaroLowLevelDriver::IsEEPROMFrimware(const FirmwareList& firmware) {
    if (firmware.empty()) {
        return false;
    }
    const auto& [address, block] = firmware.front();
    return address == 0 && block.size() == 1 && block.front() == kEEPROMFirmwareMarker;
}

}  // namespace Corvane::DeviceDriver::qx::LowLevel
