/*
 * Carries out the instrument's commands over USB, with a second thread that waits for button
 * presses. A command packs its fields into one request through Send or Receive; readings, scans
 * and EEPROM contents then go through the data pipes. Opening starts the button thread, and Close
 * stops it before the device is released. A mutex guards the listener, which both threads use. A
 * scan is read in one transfer and kept as records for GetScanData to hand out.
 */
#include "DeviceDriver/qx/LowLevel/Protocol/PontaroFunctionality_OSX.h"

#include <utility>

#include "DeviceDriver/qx/LowLevel/Protocol/UsbSemaphore.h"
#include "DeviceDriver/qx/LowLevel/Protocol/UsbTransport.h"
#include "Platform/SaturatingCast.h"
#include "Utilities/Exceptions/Exceptions.h"
#include "Utilities/Tools/ScopeExit.h"

namespace Corvane::DeviceDriver::qx::LowLevel {
namespace {

using Byte = PontaroFunctionalityByte::Byte;

constexpr const char* kScope = "PontaroFunctionality_OSX";
constexpr std::size_t kMaxScanBytes = kMaxScanReadings * kBytesPerReading;

/// Two of these, each in a transfer of its own, end an EEPROM write.
constexpr std::array<Byte, 1> kWriteTerminator{0x00};

/// A field of a request is a byte or an array of them.
template <typename Field>
auto BytesOf(Field& field) {
    // A single byte becomes a span of length 1. Send and Receive copy as many elements as the
    // field has bytes, so an element must be one byte wide.
    if constexpr (std::is_integral_v<Field>) {
        return std::span(&field, 1);
    } else {
        return std::span(field);
    }
}

std::vector<Byte> NewScanBuffer() try {
    return std::vector<Byte>(kMaxScanBytes);
} catch (const std::bad_alloc&) {
    throw ResourceException("Out of memory during scanning", Here(kScope, "StartScan"));
}

}  // namespace

SmartPointer<PontaroFunctionalityByte> PontaroFunctionalityByte::Instance(EventListener* listener,
                                                                          int deviceIndex) try {
    return std::make_shared<PontaroFunctionality_OSX>(listener, deviceIndex);
}
OPERATION_BOUNDARY("PontaroFunctionalityByte")

// The connection and its threads

PontaroFunctionality_OSX::PontaroFunctionality_OSX(EventListener* listener, int deviceIndex) try
    : mListener(listener) {
    // A constructor that throws gets no destructor call, so this closes whatever was opened so
    // far.
    ScopeExit closeOnFailure([this] { Close(); });
    UsbInitialize();
    Open(deviceIndex);
    closeOnFailure.Dismiss();
}
OPERATION_BOUNDARY(kScope)

PontaroFunctionality_OSX::~PontaroFunctionality_OSX() {
    Close();
}

void PontaroFunctionality_OSX::Open(int deviceIndex) try {
    // An index beyond 16 bits is held at the limit instead of wrapping: 65536 would otherwise turn
    // into device 0.
    mDeviceIndex = SaturatingCast<std::int16_t>(deviceIndex);
    if (UsbOpen(mDeviceIndex) != 0) {
        throw IOException(GetLastError(), Here(kScope));
    }
    // Set before the thread is created, so that Close also releases the device if that fails.
    mIsOpen = true;
    // Has to be true before the thread starts, or its loop would end at once.
    mButtonThreadRunning = true;
    try {
        mButtonThread.emplace(ButtonTaskFunction_, this);
    } catch (const ResourceException&) {
        throw IOException("Could not create the button thread", Here(kScope));
    }
}
OPERATION_BOUNDARY(kScope)

void PontaroFunctionality_OSX::Close() {
    // Cleared first, so that the thread does not take its aborted read for a lost instrument.
    mButtonThreadRunning = false;
    // The thread may sit in a read without a time-out, so that read is aborted before Join waits.
    // Both come before UsbClose, since the thread uses the device until it ends.
    if (mButtonThread) {
        UsbAbort(mDeviceIndex, PIPE_BUTTON_IN);
        mButtonThread->Join();
    }
    mBeeps.clear();
    // After a failed opening the index may well be another connection's.
    if (std::exchange(mIsOpen, false)) {
        UsbClose(mDeviceIndex);
    }
    DestroySemaphore(kTransportSemaphore);
}

void PontaroFunctionality_OSX::RemoveListener(EventListener* listener) {
    // Deliver holds this mutex during the whole callback, which is what makes the caller wait. A
    // listener other than the current one changes nothing.
    const std::scoped_lock lock(mListenerMutex);
    if (mListener == listener) {
        mListener = nullptr;
    }
}

void PontaroFunctionality_OSX::ButtonTaskFunction_(void* self) {
    static_cast<PontaroFunctionality_OSX*>(self)->ButtonTaskFunction();
}

// A read that succeeds counts as one press, whatever the byte. The first that fails ends the loop,
// after a single message that the device is gone unless Close is under way.
void PontaroFunctionality_OSX::ButtonTaskFunction() {
    bool connected = true;
    while (connected && mButtonThreadRunning) {
        std::array<Byte, 1> press{};
        std::size_t received = 0;
        connected =
            ::UsbRead(mDeviceIndex, PIPE_BUTTON_IN, press, received, Platform::UsbDevice::kNoTimeout) == 0;
        // Asked again after the read, because Close may have aborted it in the meantime.
        if (mButtonThreadRunning) {
            Deliver(connected ? DeviceMessageType::ButtonPressed : DeviceMessageType::DeviceDisconnected);
        }
    }
}

// A listener's exception is dropped so that it does not end the button thread; only what
// RethrowIfThreadIsEnding throws gets out.
void PontaroFunctionality_OSX::Deliver(DeviceMessageType message) try {
    const std::scoped_lock lock(mListenerMutex);
    if (mListener != nullptr) {
        mListener->MessageFromDevice(message, 0);
    }
} catch (...) {
    RethrowIfThreadIsEnding();
}

void PontaroFunctionality_OSX::StartBeep() try {
    mBeeps.remove_if([](const ScanBeep& beep) { return beep.IsDue(); });
    mBeeps.emplace_back();
} catch (const ResourceException&) {
    // No thread to be had. The scan is worth more than its beep.
}

// Transfers

void PontaroFunctionality_OSX::UsbDeviceIO(PontaroRequestTYPE request, bool toHost,
                                           std::span<Byte> data) const try {
    if (UsbDeviceIo(mDeviceIndex, request, toHost, data) != 0) {
        throw IOException(GetLastError(), Here(kScope, "USBDeviceIO"));
    }
}
OPERATION_BOUNDARY(kScope, "USBDeviceIO")

std::size_t PontaroFunctionality_OSX::UsbRead(PontaroPipeTYPE pipe, std::span<Byte> data,
                                              std::chrono::milliseconds timeout) const try {
    std::size_t received = 0;
    // The leading colons pick the free function; without them the member would be found. A short
    // read is no failure here: MeasureRequest refuses it, while StartScan and ReadEEPROM accept
    // it.
    if (::UsbRead(mDeviceIndex, pipe, data, received, timeout) != 0) {
        throw IOException(GetLastError(), Here(kScope, "USBRead"));
    }
    return received;
}
OPERATION_BOUNDARY(kScope, "USBRead")

void PontaroFunctionality_OSX::UsbWrite(PontaroPipeTYPE pipe, std::span<const Byte> data) const try {
    if (::UsbWrite(mDeviceIndex, pipe, data) != 0) {
        throw IOException(GetLastError(), Here(kScope, "USBWrite"));
    }
}
OPERATION_BOUNDARY(kScope, "USBWrite")

void PontaroFunctionality_OSX::Send(PontaroRequestTYPE request, const auto&... fields) {
    // Packs the fields in argument order without gaps: an address and a length make 4 + 2 = 6
    // bytes. The + 0 allows a request without fields, as for REQ_MEASURE.
    std::array<Byte, (sizeof(fields) + ... + 0)> block{};
    [[maybe_unused]] Byte* next = block.data();
    ((next = std::copy_n(BytesOf(fields).data(), sizeof(fields), next)), ...);
    UsbDeviceIO(request, /*toHost=*/false, block);
}

void PontaroFunctionality_OSX::Receive(PontaroRequestTYPE request, auto&... fields) {
    // The answer is read whole before a field is touched, which is why a failed request leaves the
    // outputs alone. The arguments must follow the order of the answer's bytes.
    std::array<Byte, (sizeof(fields) + ...)> answer{};
    UsbDeviceIO(request, /*toHost=*/true, answer);
    const Byte* next = answer.data();
    ((std::copy_n(next, sizeof(fields), BytesOf(fields).data()), next += sizeof(fields)), ...);
}

// Commands

void PontaroFunctionality_OSX::StartScan(std::size_t recordSize, std::chrono::milliseconds timeout) try {
    // Cleared first, so that a scan that fails leaves no records of an earlier one.
    mScanRecords = {};
    if (recordSize == 0) {
        throw DataException("Invalid scan record size", Here(kScope));
    }
    // Allocated before the request, so that a lack of memory is reported without a measurement
    // having been started.
    std::vector<Byte> scan = NewScanBuffer();
    StartBeep();
    Send(REQ_MEASURE);
    scan.resize(UsbRead(PIPE_DATA_IN, scan, timeout));
    mScanRecords = ScanRecords(std::move(scan), recordSize);
}
OPERATION_BOUNDARY(kScope)

std::size_t PontaroFunctionality_OSX::GetScanData(std::span<Byte> buffer) {
    return mScanRecords.Take(buffer);
}

void PontaroFunctionality_OSX::MeasureRequest(std::span<Byte> readings,
                                              std::chrono::milliseconds timeout) try {
    Send(REQ_MEASURE);
    if (UsbRead(PIPE_DATA_IN, readings, timeout) != readings.size()) {
        throw IOException(kDeviceReadFailed, Here(kScope));
    }
}
OPERATION_BOUNDARY(kScope)

void PontaroFunctionality_OSX::SetMeasureParameters(Word ticks, Word extraTime, Word readingCount,
                                                    Byte flags) try {
    // The zero byte takes the eighth place, where GetMeasureParameters reads lastByte: 2 + 2 + 2 +
    // 1 + 1.
    Send(REQ_SET_MEASURE_PARAMETERS, ticks, extraTime, readingCount, flags, Byte{0});
}
OPERATION_BOUNDARY(kScope)

void PontaroFunctionality_OSX::GetMeasureParameters(Word& ticks, Word& extraTime, Word& readingCount,
                                                    Byte& flags, Byte& lastByte) try {
    Receive(REQ_GET_MEASURE_PARAMETERS, ticks, extraTime, readingCount, flags, lastByte);
}
OPERATION_BOUNDARY(kScope)

void PontaroFunctionality_OSX::SetMeasureMode(Byte mode) try { Send(REQ_SET_MEASURE_MODE, mode); }
OPERATION_BOUNDARY(kScope)

void PontaroFunctionality_OSX::GetMeasureMode(Byte& modeCount, Byte& currentMode, Byte& unused,
                                              Byte& extraTimeFactor, Byte& tickMicroseconds,
                                              Byte& flags) try {
    Receive(REQ_GET_MEASURE_MODE, modeCount, currentMode, unused, extraTimeFactor, tickMicroseconds, flags);
}
OPERATION_BOUNDARY(kScope)

void PontaroFunctionality_OSX::WriteEEPROM(Address address, Word length, std::span<const Byte> data) try {
    // The request announces address and length; the data and the two terminators follow on the
    // data pipe, in this order.
    Send(REQ_WRITE_EEPROM, address, length);
    UsbWrite(PIPE_DATA_OUT, data);
    UsbWrite(PIPE_DATA_OUT, kWriteTerminator);
    UsbWrite(PIPE_DATA_OUT, kWriteTerminator);
}
OPERATION_BOUNDARY(kScope)

std::size_t PontaroFunctionality_OSX::ReadEEPROM(Address address, Word length, std::span<Byte> data) try {
    Send(REQ_READ_EEPROM, address, length);
    return UsbRead(PIPE_DATA_IN, data, kUsbTimeout);
}
OPERATION_BOUNDARY(kScope)

void PontaroFunctionality_OSX::WriteCPLD(Word first, Word second, Word third) try {
    Send(REQ_WRITE_CPLD, first, second, third);
}
OPERATION_BOUNDARY(kScope)

void PontaroFunctionality_OSX::ReadCPLD(Word& word) try { Receive(REQ_READ_CPLD, word); }
OPERATION_BOUNDARY(kScope)

void PontaroFunctionality_OSX::DownloadRAMFirmware(std::uint16_t /*address*/,
                                                   std::span<const Byte> /*block*/) try {
    // Thrown before any transfer, so the instrument receives nothing.
    throw DeviceDriverException("not implemented", Here(kScope));
}
OPERATION_BOUNDARY(kScope)

void PontaroFunctionality_OSX::DownloadEEPROMFirmware(Address /*address*/, Word /*length*/,
                                                      std::span<const Byte> /*block*/) try {
    throw DeviceDriverException("not implemented", Here(kScope));
}
OPERATION_BOUNDARY(kScope)

void PontaroFunctionality_OSX::GetMISC(Byte& variant, Word& revision, Byte& powerState, Word& item2006,
                                       Word& rawValueLimit) try {
    // The three words come first in the answer and the two single bytes last, unlike in the
    // parameter list.
    Receive(REQ_GET_MISC, revision, item2006, rawValueLimit, variant, powerState);
}
OPERATION_BOUNDARY(kScope)

void PontaroFunctionality_OSX::Reset(Word code) try {
    // A Word has its high byte first, so element 1 is the low one: 0x0102 sends 0x02.
    const Byte lowByte = code[1];
    Send(REQ_RESET, lowByte);
}
OPERATION_BOUNDARY(kScope)

}  // namespace Corvane::DeviceDriver::qx::LowLevel
