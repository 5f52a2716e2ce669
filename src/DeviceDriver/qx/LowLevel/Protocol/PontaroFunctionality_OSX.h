#pragma once

#include <list>
#include <mutex>
#include <optional>

#include "DeviceDriver/Generic/DeviceMessageType.h"
#include "DeviceDriver/qx/LowLevel/Protocol/PontaroFunctionalityByte.h"
#include "DeviceDriver/qx/LowLevel/Protocol/PontaroProtocol.h"
#include "DeviceDriver/qx/LowLevel/Protocol/ScanBeep.h"
#include "DeviceDriver/qx/LowLevel/Protocol/ScanRecords.h"

namespace Corvane::DeviceDriver::qx::LowLevel {

/// The connection to one spectrophotometer, over the USB transport. It owns a thread that waits for the
/// button and calls the listener; the listener must not destroy the connection from there.
class PontaroFunctionality_OSX final : public PontaroFunctionalityByte {
public:
    PontaroFunctionality_OSX(EventListener* listener, int deviceIndex);
    ~PontaroFunctionality_OSX() override;

    void RemoveListener(EventListener* listener) override;

    void StartScan(std::size_t recordSize, std::chrono::milliseconds timeout) override;
    std::size_t GetScanData(std::span<Byte> buffer) override;

    void MeasureRequest(std::span<Byte> readings, std::chrono::milliseconds timeout) override;
    void SetMeasureParameters(Word ticks, Word extraTime, Word readingCount, Byte flags) override;
    void GetMeasureParameters(Word& ticks, Word& extraTime, Word& readingCount, Byte& flags,
                              Byte& lastByte) override;
    void SetMeasureMode(Byte mode) override;
    void GetMeasureMode(Byte& modeCount, Byte& currentMode, Byte& unused, Byte& extraTimeFactor,
                        Byte& tickMicroseconds, Byte& flags) override;
    void WriteEEPROM(Address address, Word length, std::span<const Byte> data) override;
    std::size_t ReadEEPROM(Address address, Word length, std::span<Byte> data) override;
    void WriteCPLD(Word first, Word second, Word third) override;
    void ReadCPLD(Word& word) override;
    void DownloadRAMFirmware(std::uint16_t address, std::span<const Byte> block) override;
    void DownloadEEPROMFirmware(Address address, Word length, std::span<const Byte> block) override;
    void GetMISC(Byte& variant, Word& revision, Byte& powerState, Word& item2006,
                 Word& rawValueLimit) override;
    void Reset(Word code) override;

private:
    void Open(int deviceIndex);
    void Close();

    static void ButtonTaskFunction_(void* self);
    void ButtonTaskFunction();
    void Deliver(DeviceMessageType message);
    void StartBeep();

    // The transport's operations, with `IOException` for a failure.
    void UsbDeviceIO(PontaroRequestTYPE request, bool toHost, std::span<Byte> data) const;
    std::size_t UsbRead(PontaroPipeTYPE pipe, std::span<Byte> data, std::chrono::milliseconds timeout) const;
    void UsbWrite(PontaroPipeTYPE pipe, std::span<const Byte> data) const;

    // One request each. The fields lie back to back in its data stage.
    void Send(PontaroRequestTYPE request, const auto&... fields);
    void Receive(PontaroRequestTYPE request, auto&... fields);

    std::int16_t mDeviceIndex = 0;
    bool mIsOpen = false;

    ScanRecords mScanRecords;
    std::list<ScanBeep> mBeeps;

    std::optional<Corvane::Utilities::Concurrent::Thread> mButtonThread;
    std::atomic<bool> mButtonThreadRunning = false;
    std::recursive_mutex mListenerMutex;  // held during a delivery, in which the listener may remove itself
    EventListener* mListener;             // guarded by mListenerMutex; not owned
};

}  // namespace Corvane::DeviceDriver::qx::LowLevel
