#include "Spectrophotometer/Spectrophotometer.h"

#include <algorithm>
#include <utility>

#include "Bench/Violation.h"

namespace Simulator {
namespace {

constexpr std::uint8_t kToDevice = 0x40;
constexpr std::uint8_t kToHost = 0xC0;

struct RequestForm {
    Spectrophotometer::Request request;
    std::uint8_t requestType;
    std::size_t length;

    bool operator==(const RequestForm&) const = default;
};

constexpr std::array<RequestForm, 11> kRequestForms{{
    {Spectrophotometer::kMeasure, kToDevice, 0},
    {Spectrophotometer::kSetParameters, kToDevice, 8},
    {Spectrophotometer::kGetParameters, kToHost, 8},
    {Spectrophotometer::kWriteEeprom, kToDevice, 6},
    {Spectrophotometer::kReadEeprom, kToDevice, 6},
    {Spectrophotometer::kWriteCpld, kToDevice, 6},
    {Spectrophotometer::kReadCpld, kToHost, 2},
    {Spectrophotometer::kGetMisc, kToHost, 8},
    {Spectrophotometer::kReset, kToDevice, 1},
    {Spectrophotometer::kSetMode, kToDevice, 1},
    {Spectrophotometer::kGetMode, kToHost, 6},
}};

struct Timing {
    std::uint8_t tickMicroseconds;
    std::uint16_t pedestal;
};

constexpr std::array<Timing, 2> kModes{{{68, 0}, {34, 1000}}};
constexpr std::uint8_t kTicksPerExtraUnit = 130;

constexpr std::size_t kMaxSpotReadings = 256;
constexpr std::size_t kMaxWriteLength = 256;
constexpr std::uint16_t kRawValueLimit = 65000;
constexpr std::uint8_t kAskForHighPower = 1;

bool IsWellFormed(const Transfer& transfer) {
    const auto& [requestType, request, value, index] = transfer.setup;
    const RequestForm sent{Spectrophotometer::Request{request}, requestType, transfer.length};
    return value == 0 && index == 0 &&
           std::find(kRequestForms.begin(), kRequestForms.end(), sent) != kRequestForms.end();
}

Answer Violation(const std::string& text) {
    ReportViolation("Spectrophotometer: " + text);
    return Answer::Refusal();
}

}  // namespace

// For the test

std::function<bool(const Transfer&)> Spectrophotometer::On(Request request) {
    return
        [=](const Transfer& transfer) { return transfer.IsControl() && transfer.setup.request == request; };
}

std::function<bool(const Transfer&)> Spectrophotometer::On(Endpoint endpoint) {
    return [=](const Transfer& transfer) { return transfer.endpoint == endpoint; };
}

Spectrophotometer::Spectrophotometer(VirtualClock& clock, const Model& model)
    : UsbInstrument(clock, model.productId, {{kDataIn}, {kDataOut}, {kButton, true}}),
      mModel(model),
      mOptics(model),
      mEeprom(EepromImage::FromFactory(mOptics.Calibration())) {}

void Spectrophotometer::Present(const Scenes::Scene& scene) {
    const auto lock = Lock();
    mOptics.Present(scene);
}

void Spectrophotometer::Present(const Scenes::Sweep& sweep) {
    const auto lock = Lock();
    mOptics.Present(sweep);
}

void Spectrophotometer::PresentOnce(const Scenes::Sweep& sweep) {
    const auto lock = Lock();
    mOptics.PresentOnce(sweep);
}

void Spectrophotometer::SetLamp(const Lamp& lamp) {
    const auto lock = Lock();
    mOptics.SetLamp(lamp);
}

void Spectrophotometer::PressButton() {
    const auto lock = Lock();
    if (IsClaimed()) {
        ++mRam.presses;
        WakeReaders();
    }
}

EepromImage Spectrophotometer::Eeprom() const {
    const auto lock = Lock();
    return mEeprom;
}

void Spectrophotometer::SetEeprom(EepromImage image) {
    const auto lock = Lock();
    mEeprom = std::move(image);
    mEeprom.bytes.resize(EepromImage::kSize, 0xFF);
}

void Spectrophotometer::SetItem(std::uint16_t id, const Words& words) {
    const auto lock = Lock();
    mEeprom.SetItem(id, words);
}

void Spectrophotometer::RemoveItem(std::uint16_t id) {
    const auto lock = Lock();
    mEeprom.RemoveItem(id);
}

void Spectrophotometer::OnMeasurement(std::function<void(const Exposure&)> hook) {
    const auto lock = Lock();
    mMeasurementHook = std::move(hook);
}

void Spectrophotometer::OnAnswer(std::function<void(const Transfer&, Bytes&)> hook) {
    const auto lock = Lock();
    mAnswerHook = std::move(hook);
}

// Requests

Answer Spectrophotometer::Exchange(const Transfer& transfer) {
    Answer answer = Route(transfer);
    if (mAnswerHook && transfer.IsIn() && answer.status == UsbStatus::Ok) {
        mAnswerHook(transfer, answer.data);
    }
    return answer;
}

void Spectrophotometer::OnTransferLost(const Transfer& transfer) {
    mRam.mayAbandon |= transfer.endpoint != kButton;
}

Answer Spectrophotometer::Route(const Transfer& transfer) {
    if (transfer.IsControl()) {
        return Control(transfer);
    }
    if (transfer.endpoint == kButton) {
        return SendPress(transfer.length);
    }
    if (transfer.endpoint == kDataOut) {
        return Take(transfer);
    }
    const Phase phase = std::exchange(mRam.phase, Phase::Idle);
    if (transfer.endpoint == kDataIn && phase == Phase::SendReadings) {
        return SendReadings(transfer.length);
    }
    if (transfer.endpoint == kDataIn && phase == Phase::SendEeprom) {
        return SendEeprom(transfer.length);
    }
    return Violation("a transfer that no request has announced");
}

Answer Spectrophotometer::Control(const Transfer& transfer) {
    const Request request{transfer.setup.request};
    if (!IsWellFormed(transfer)) {
        return Violation("request " + std::to_string(request) + " is unknown or malformed");
    }
    if (mRam.phase != Phase::Idle && !mRam.mayAbandon && request != kReset) {
        return Violation("request " + std::to_string(request) + " in the middle of another command");
    }
    mRam.phase = Phase::Idle;
    mRam.mayAbandon = false;
    const bool cutShort = !transfer.IsIn() && transfer.data.size() < transfer.length;
    return cutShort ? Answer::Reply() : Execute(request, transfer.data);
}

Answer Spectrophotometer::Execute(Request request, const Bytes& block) {
    switch (request) {
    case kMeasure:
        return BeginMeasurement();
    case kSetParameters:
        mRam.parameters = block;
        return block[6] <= 0x0F && block[7] == 0 ? Answer::Reply()
                                                 : Violation("reserved parameter bits are set");
    case kGetParameters:
        return Answer::Reply(mRam.parameters);
    case kWriteEeprom:
        return BeginEepromAccess(Phase::TakeEeprom, block);
    case kReadEeprom:
        return BeginEepromAccess(Phase::SendEeprom, block);
    case kWriteCpld:
        mRam.cpldWord = {block[4], block[5]};
        return Answer::Reply();
    case kReadCpld:
        return Answer::Reply(mRam.cpldWord);
    case kGetMisc:
        return DescribeDevice();
    case kReset:
        mRam.powerRequested |= block[0] == kAskForHighPower;
        return Answer::Reply();
    case kSetMode:
        return HasModes() ? SetMode(block[0]) : Answer::Refusal();
    case kGetMode:
        return HasModes() ? DescribeMode() : Answer::Refusal();
    }
    return Answer::Refusal();
}

Answer Spectrophotometer::BeginMeasurement() {
    const Exposure exposure = CurrentExposure();
    if (exposure.readings == 0 || (!exposure.scan && exposure.readings > kMaxSpotReadings)) {
        return Violation("a measurement of " + std::to_string(exposure.readings) + " readings");
    }
    if (exposure.lampOn && !HasHighPower()) {
        return Violation("the lamp is switched on without high power");
    }
    mRam.phase = Phase::SendReadings;
    if (exposure.scan) {
        mOptics.BeginScan();
    }
    if (mMeasurementHook) {
        mMeasurementHook(exposure);
    }
    return Answer::Reply();
}

Answer Spectrophotometer::BeginEepromAccess(Phase phase, const Bytes& block) {
    mRam.address = BigEndianAt(block, 0, 4);
    mRam.length = BigEndianAt(block, 4, 2);
    const std::size_t end = mRam.address + mRam.length;
    if (mRam.length == 0 || end > EepromImage::kSize) {
        return Violation("an access outside the EEPROM");
    }
    if (phase == Phase::TakeEeprom && end > EepromImage::kTableAddress) {
        return Violation("a write to the calibration memory");
    }
    if (phase == Phase::TakeEeprom && mRam.length > kMaxWriteLength) {
        return Violation("a write of more than one chunk");
    }
    mRam.phase = phase;
    return Answer::Reply();
}

Answer Spectrophotometer::SetMode(std::uint8_t mode) {
    if (mode < 1 || mode > kModes.size()) {
        return Violation("there is no mode " + std::to_string(mode));
    }
    mRam.mode = mode;
    return Answer::Reply();
}

Answer Spectrophotometer::DescribeMode() const {
    const Timing& timing = kModes[mRam.mode - 1];
    return Answer::Reply({static_cast<std::uint8_t>(kModes.size()), mRam.mode, 0, kTicksPerExtraUnit,
                          timing.tickMicroseconds, timing.pedestal != 0});
}

Answer Spectrophotometer::DescribeDevice() {
    if (mRam.powerRequested && mRam.powerPolls <= mModel.powerDelay) {
        ++mRam.powerPolls;
    }
    Bytes block;
    AppendBigEndian(block, mModel.revision, 2);
    AppendBigEndian(block, 5, 2);  // of unknown meaning
    AppendBigEndian(block, kRawValueLimit, 2);
    block.push_back(mModel.monitorOnly ? 2 : 1);
    block.push_back(HasHighPower() ? 0 : 8);
    return Answer::Reply(std::move(block));
}

bool Spectrophotometer::HasHighPower() const {
    return mModel.power == PowerSupply::Ready ||
           (mModel.power == PowerSupply::OnRequest && mRam.powerPolls > mModel.powerDelay);
}

Exposure Spectrophotometer::CurrentExposure() const {
    const Timing& timing = kModes[mRam.mode - 1];
    const double tick = timing.tickMicroseconds * 1e-6;
    const std::uint8_t flags = mRam.parameters[6];
    return {.seconds = tick * BigEndianAt(mRam.parameters, 0, 2),
            .extraSeconds = tick * kTicksPerExtraUnit * BigEndianAt(mRam.parameters, 2, 2),
            .readings = BigEndianAt(mRam.parameters, 4, 2),
            .scan = (flags & 1) != 0,
            .lampOn = (flags & 2) == 0,
            .highGain = (flags & 4) == 0,
            .pedestal = timing.pedestal};
}

// The other endpoints

Answer Spectrophotometer::SendReadings(std::size_t length) {
    const Exposure exposure = CurrentExposure();
    if (!exposure.scan && length != exposure.readings * Optics::kBytesPerReading) {
        return Violation("a read that does not match the number of readings");
    }
    Bytes readings = mOptics.Measure(exposure, length / Optics::kBytesPerReading);
    const std::size_t count = readings.size() / Optics::kBytesPerReading;
    Clock().Advance(
        std::chrono::duration<double>(exposure.extraSeconds + exposure.seconds * static_cast<double>(count)));
    return Answer::Reply(std::move(readings));
}

Answer Spectrophotometer::SendEeprom(std::size_t length) {
    if (length != mRam.length) {
        return Violation("an EEPROM read of another length than announced");
    }
    const std::uint8_t* first = &mEeprom.bytes[mRam.address];
    return Answer::Reply({first, first + length});
}

Answer Spectrophotometer::Take(const Transfer& transfer) {
    const Phase phase = std::exchange(mRam.phase, Phase::Idle);
    const bool whole = transfer.data.size() == transfer.length;
    if (phase == Phase::TakeEeprom && transfer.length == mRam.length) {
        // Each byte is stored as it arrives, so a cut leaves the chunk half old and half new.
        std::copy(transfer.data.begin(), transfer.data.end(), &mEeprom.bytes[mRam.address]);
        mRam.phase = whole ? Phase::TakeFirstZero : Phase::Idle;
        return Answer::Reply();
    }
    const bool isZero = transfer.length == 1 && (!whole || transfer.data[0] == 0);
    if (isZero && (phase == Phase::TakeFirstZero || phase == Phase::TakeSecondZero)) {
        mRam.phase = whole && phase == Phase::TakeFirstZero ? Phase::TakeSecondZero : Phase::Idle;
        return Answer::Reply();
    }
    return Violation("EEPROM data out of order, or of another length than announced");
}

Answer Spectrophotometer::SendPress(std::size_t length) {
    if (length != 1) {
        return Violation("a button read of " + std::to_string(length) + " bytes");
    }
    if (mRam.presses == 0) {
        return Answer::Silence();
    }
    --mRam.presses;
    return Answer::Reply({1});
}

}  // namespace Simulator
