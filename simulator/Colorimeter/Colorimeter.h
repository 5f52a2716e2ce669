#pragma once

#include "Colorimeter/Factory.h"
#include "Colorimeter/Firmware.h"

namespace Simulator {

/// A display colorimeter or luminance meter, fresh from the factory and covered:
///
///     auto& instrument = bench.Add<Colorimeter>(9);
///     instrument.ShowCrt(Colorimeter::kWhite, 75);
///
/// It reads an LCD rightly through the first slot's matrix and a CRT through the second's, except that kind
/// 10 needs the first for both. The PLL of kind 11 locks half a second after it is tuned to the screen's
/// refresh.
///
/// A malformed request, a command abandoned without a fault, or one that the firmware does not have, is a
/// violation. The last is excused once replies have been tampered with, since they may have misled the host.
class Colorimeter final : public UsbInstrument {
public:
    using Triple = Display::Triple;

    static constexpr std::uint16_t kProductId = 0x2003;
    /// D65 at 100 cd/m².
    static constexpr Triple kWhite{95.047, 100, 108.883};
    /// For `times`.
    static constexpr std::size_t kAlways = SIZE_MAX;

    /// One of `Display::kKinds`, with its usual version text unless given another. "4.41" to "4.49" have the
    /// time-out commands; "5.19" and "5.20" count both flanks.
    explicit Colorimeter(VirtualClock& clock, int kind = 20, const std::string& version = {});

    /// Becomes another instrument in the same light. Call it while this one is unplugged.
    void Become(int kind, const std::string& version = {});

    Display::Model Model() const;
    Display::Registers Registers() const;

    // The light. XYZ is in cd/m², for ambient light in lux.

    void Show(const Display::Light& light);
    void ShowLcd(const Triple& xyz) { Show({xyz, Display::Source::Lcd}); }
    void ShowCrt(const Triple& xyz, double refreshHz = 60) { Show({xyz, Display::Source::Crt, refreshHz}); }
    void ShowAmbient(const Triple& xyz) { Show({xyz, Display::Source::Ambient}); }
    void Cover() { Show({}); }

    /// Edges per second that the light causes, without dark current. One sensor's rate is the first.
    Triple EdgeRates() const;

    /// Edges per calibration time, which is a second on a luminance meter. The EEPROM does not follow. With
    /// 0, a covered instrument counts and times nothing.
    void SetDarkCurrent(const Triple& edges);

    /// Lets readings scatter by that relative standard deviation. At first they are only rounded.
    void SetNoise(double deviation, std::uint32_t seed = 1);

    // The memories.

    Bytes Eeprom() const;
    Bytes ExtendedEeprom() const;
    /// The EEPROM with its dark offsets erased: what no use of the instrument may change.
    Bytes FactoryArea() const;
    /// Overwrites bytes behind the host's back; those past the end are dropped. See `Display::FloatBytes`.
    void SetEeprom(std::size_t address, const Bytes& bytes);
    void SetExtendedEeprom(std::size_t address, const Bytes& bytes);
    void EraseEeprom(std::size_t address, std::size_t count) { SetEeprom(address, Bytes(count, 0xFF)); }

    /// Acknowledges writes without carrying them out, as kind 5 always does.
    void IgnoreWrites(bool ignore = true);
    /// Every write that the host has asked for since the last call.
    std::vector<Display::EepromWrite> TakeWrites();

    // The conversation.

    /// Records whole commands, from their length byte on, until `TakeCommands`.
    void RecordCommands();
    std::vector<Bytes> TakeCommands();

    /// May change or resize the eight bytes that answer a command's last request: a status, the length of the
    /// reply, the reply from its echo on, and rubbish. It runs under the instrument's lock.
    using Tamperer = std::function<void(const Bytes& command, Bytes& packet)>;
    void Tamper(Tamperer tamperer);
    void StopTampering();

    // Common ways to tamper with the next replies to an opcode. The command itself is carried out.
    void GarbleEcho(std::uint8_t opcode, std::size_t times = kAlways);
    /// `length` counts the echo.
    void ShortenReply(std::uint8_t opcode, std::uint8_t length, std::size_t times = kAlways);
    /// Replaces the four bytes after the echo.
    void ForceValue(std::uint8_t opcode, std::uint32_t value, std::size_t times = kAlways);

private:
    Answer Exchange(const Transfer& transfer) override;
    void OnPowerUp() override;
    void OnTransferLost(const Transfer& transfer) override;

    bool AcceptCommandByte(const Transfer& transfer);
    Bytes Respond(const Bytes& command);
    void TamperWith(std::uint8_t opcode, std::size_t times, std::function<void(Bytes& packet)> change);

    // All guarded by the lock.
    Display::Hardware mHardware;
    std::unique_ptr<Display::Firmware> mFirmware;
    Bytes mCommand;  // as far as it has arrived
    bool mMayAbandonCommand = false;
    std::optional<std::vector<Bytes>> mRecord;
    std::vector<Tamperer> mTamperers;
    bool mHostMisled = false;
};

}  // namespace Simulator
