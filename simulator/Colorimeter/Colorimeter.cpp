#include "Colorimeter/Colorimeter.h"

#include <algorithm>
#include <utility>

#include "Bench/Violation.h"

namespace Simulator {
namespace {

using namespace std::chrono_literals;

constexpr std::uint8_t kCommandRequestType = 0xC2;
constexpr std::uint8_t kLoaderRequestType = 0x40;
constexpr std::uint8_t kLoaderRequest = 0xA0;
constexpr std::size_t kPacketSize = 8;
constexpr std::size_t kLengthAt = 1;
constexpr std::size_t kEchoAt = 2;
constexpr std::uint8_t kRubbish = 0xEE;
constexpr auto kRequestTime = 1ms;

/// A reply that does not fit announces its full length all the same.
Bytes Packet(Bytes reply) {
    const auto length = static_cast<std::uint8_t>(reply.size());
    reply.resize(kPacketSize - kEchoAt, kRubbish);
    Bytes packet(kPacketSize);
    packet[kLengthAt] = length;
    std::copy(reply.begin(), reply.end(), packet.begin() + kEchoAt);
    return packet;
}

void Overwrite(Bytes& memory, std::size_t address, const Bytes& bytes) {
    for (std::size_t i = 0; i < bytes.size() && address + i < memory.size(); ++i) {
        memory[address + i] = bytes[i];
    }
}

}  // namespace

Colorimeter::Colorimeter(VirtualClock& clock, int kind, const std::string& version)
    : UsbInstrument(clock, kProductId, {}) {
    Become(kind, version);
}

void Colorimeter::Become(int kind, const std::string& version) {
    const auto lock = Lock();
    mHardware.model = Display::ModelOf(kind, version);
    mHardware.sensor.darkCurrent = Display::FactoryDarkCurrent(mHardware.model);
    mHardware.eeprom = Display::FactoryEeprom(mHardware.model);
    mHardware.extendedEeprom = Display::FactoryExtendedEeprom(mHardware.model);
    OnPowerUp();
}

Display::Model Colorimeter::Model() const {
    const auto lock = Lock();
    return mHardware.model;
}

Display::Registers Colorimeter::Registers() const {
    const auto lock = Lock();
    return mFirmware->Settings();
}

void Colorimeter::Show(const Display::Light& light) {
    const auto lock = Lock();
    mHardware.sensor.light = light;
}

Colorimeter::Triple Colorimeter::EdgeRates() const {
    const auto lock = Lock();
    return mHardware.sensor.LightRates(mHardware.model);
}

void Colorimeter::SetDarkCurrent(const Triple& edges) {
    const auto lock = Lock();
    mHardware.sensor.darkCurrent = edges;
}

void Colorimeter::SetNoise(double deviation, std::uint32_t seed) {
    const auto lock = Lock();
    mHardware.sensor.noise = deviation;
    mHardware.sensor.random.seed(seed);
}

Bytes Colorimeter::Eeprom() const {
    const auto lock = Lock();
    return mHardware.eeprom;
}

Bytes Colorimeter::ExtendedEeprom() const {
    const auto lock = Lock();
    return mHardware.extendedEeprom;
}

Bytes Colorimeter::FactoryArea() const {
    const auto lock = Lock();
    Bytes area = mHardware.eeprom;
    Overwrite(area, Display::DarkCurrentAddress(mHardware.model), Bytes(3 * sizeof(float), 0xFF));
    return area;
}

void Colorimeter::SetEeprom(std::size_t address, const Bytes& bytes) {
    const auto lock = Lock();
    Overwrite(mHardware.eeprom, address, bytes);
}

void Colorimeter::SetExtendedEeprom(std::size_t address, const Bytes& bytes) {
    const auto lock = Lock();
    Overwrite(mHardware.extendedEeprom, address, bytes);
}

void Colorimeter::IgnoreWrites(bool ignore) {
    const auto lock = Lock();
    mHardware.ignoresWrites = ignore;
}

std::vector<Display::EepromWrite> Colorimeter::TakeWrites() {
    const auto lock = Lock();
    return std::exchange(mHardware.writes, {});
}

void Colorimeter::RecordCommands() {
    const auto lock = Lock();
    mRecord.emplace();
}

std::vector<Bytes> Colorimeter::TakeCommands() {
    const auto lock = Lock();
    return std::exchange(mRecord, std::nullopt).value();
}

void Colorimeter::Tamper(Tamperer tamperer) {
    const auto lock = Lock();
    mTamperers.push_back(std::move(tamperer));
    mHostMisled = true;
}

void Colorimeter::StopTampering() {
    const auto lock = Lock();
    mTamperers.clear();
}

void Colorimeter::GarbleEcho(std::uint8_t opcode, std::size_t times) {
    TamperWith(opcode, times,
               [=](Bytes& packet) { Overwrite(packet, kEchoAt, {static_cast<std::uint8_t>(~opcode)}); });
}

void Colorimeter::ShortenReply(std::uint8_t opcode, std::uint8_t length, std::size_t times) {
    TamperWith(opcode, times, [=](Bytes& packet) {
        Overwrite(packet, kLengthAt, {length});
        Overwrite(packet, kEchoAt + length, Bytes(kPacketSize, kRubbish));
    });
}

void Colorimeter::ForceValue(std::uint8_t opcode, std::uint32_t value, std::size_t times) {
    TamperWith(opcode, times,
               [=](Bytes& packet) { Overwrite(packet, kEchoAt + 1, Display::IntegerBytes(value)); });
}

void Colorimeter::TamperWith(std::uint8_t opcode, std::size_t times, std::function<void(Bytes&)> change) {
    Tamper([opcode, times, change = std::move(change)](const Bytes& command, Bytes& packet) mutable {
        if (command[1] == opcode && times > 0) {
            --times;
            change(packet);
        }
    });
}

Answer Colorimeter::Exchange(const Transfer& transfer) {
    Clock().Advance(kRequestTime);
    if (transfer.IsControl() && transfer.setup.requestType == kLoaderRequestType &&
        transfer.setup.request == kLoaderRequest) {
        return Answer::Reply();
    }
    if (!AcceptCommandByte(transfer)) {
        mCommand.clear();
        ReportViolation("the colorimeter got a request that is not the next byte of a command");
        return Answer::Refusal();
    }
    return Answer::Reply(transfer.setup.index == 0 ? Respond(std::exchange(mCommand, {})) : Packet({}));
}

void Colorimeter::OnPowerUp() {
    mFirmware = std::make_unique<Display::Firmware>(mHardware, Clock());
    mCommand.clear();
}

void Colorimeter::OnTransferLost(const Transfer& /*transfer*/) {
    mMayAbandonCommand = true;
}

/// Each request brings one byte, its position, and the number of bytes still to come.
bool Colorimeter::AcceptCommandByte(const Transfer& transfer) {
    const UsbSetup& setup = transfer.setup;
    if (!transfer.IsControl() || setup.requestType != kCommandRequestType || transfer.length != kPacketSize) {
        return false;
    }
    if (std::exchange(mMayAbandonCommand, false) && setup.value == 0) {
        mCommand.clear();
    }
    mCommand.push_back(setup.request);
    const int following = mCommand.front();
    return following >= 1 && following <= 5 && setup.value == mCommand.size() - 1 &&
           setup.value + setup.index == following;
}

Bytes Colorimeter::Respond(const Bytes& command) {
    if (mRecord) {
        mRecord->push_back(command);
    }
    const std::uint8_t opcode = command[1];
    std::optional<Bytes> reply = mFirmware->Execute(opcode, std::span(command).subspan(2));
    if (reply) {
        reply->insert(reply->begin(), opcode);
    } else if (!mHostMisled) {
        ReportViolation("colorimeter firmware " + mHardware.model.version + " has no opcode " +
                        std::to_string(opcode) + " with these " + std::to_string(command.size() - 2) +
                        " argument bytes");
    }
    Bytes packet = Packet(reply.value_or(Bytes{}));
    for (const Tamperer& tamperer : mTamperers) {
        tamperer(command, packet);
    }
    return packet;
}

}  // namespace Simulator
