#pragma once

#include "Bench/UsbInstrument.h"
#include "Spectrophotometer/Optics.h"

namespace Simulator {

/// A spectrophotometer, fresh from the factory and resting on its white tile.
///
///     auto& instrument = bench.Add<Spectrophotometer>(Spectrophotometer::Model{.revision = 300});
///     instrument.Present(Scenes::Patch(Scenes::Flat(0.18)));
///     instrument.Inject({.fault = Fault::Stall, .matches = instrument.On(instrument.kDataIn)});
///
/// A malformed request, a transfer out of order, the lamp without high power, and a write beyond the two logs
/// are violations. Resets end a command, and keep parameters, mode and power. The CPLD reads back the last
/// word written to it.
class Spectrophotometer final : public UsbInstrument {
public:
    using Model = SpectrophotometerModel;

    enum Request : std::uint8_t {
        kMeasure = 0xC0,
        kSetParameters = 0xC1,
        kGetParameters = 0xC2,
        kWriteEeprom = 0xC3,
        kReadEeprom = 0xC4,
        kWriteCpld = 0xC7,
        kReadCpld = 0xC8,
        kGetMisc = 0xC9,
        kReset = 0xCA,
        kSetMode = 0xCF,
        kGetMode = 0xD1,
    };

    enum Endpoint : std::uint8_t { kDataIn = 0x82, kDataOut = 0x03, kButton = 0x84 };

    /// Picks transfers, for a fault plan or out of the log.
    static std::function<bool(const Transfer&)> On(Request request);
    static std::function<bool(const Transfer&)> On(Endpoint endpoint);

    explicit Spectrophotometer(VirtualClock& clock, const Model& model = {});

    /// From now on every reading sees this, and a scan has as many as the host asks for.
    void Present(const Scenes::Scene& scene);

    /// From now on every scan sees the whole of this, however many readings the host asks for. A spot
    /// measurement sees its first scene.
    void Present(const Scenes::Sweep& sweep);

    /// The same for a sweep that goes by once, as a strip does or a flash: the next scan to begin sees the
    /// whole of it, also when its readings never reach the host, and every later reading its last scene.
    void PresentOnce(const Scenes::Sweep& sweep);

    void SetLamp(const Lamp& lamp);

    /// Goes unnoticed while nobody has the instrument open.
    void PressButton();

    /// Changing the calibration leaves the optics as they are. An image is cut or padded with 0xFF to fit.
    EepromImage Eeprom() const;
    void SetEeprom(EepromImage image);
    void SetItem(std::uint16_t id, const Words& words);
    void RemoveItem(std::uint16_t id);

    // The hooks run on the host's thread, under the instrument's lock. They may use the instrument.

    /// Runs at each measure request, before any reading is taken.
    void OnMeasurement(std::function<void(const Exposure&)> hook);

    /// May change or cut whatever the instrument is about to send, to play one that misbehaves.
    void OnAnswer(std::function<void(const Transfer&, Bytes&)> hook);

private:
    /// What a request has left to do on the data endpoints.
    enum class Phase { Idle, SendReadings, SendEeprom, TakeEeprom, TakeFirstZero, TakeSecondZero };

    /// All that is lost with the plug.
    struct Ram {
        Bytes parameters{0x01, 0x26, 0, 0, 0, 1, 0x06, 0};  // one dark reading of 294 ticks, at low gain
        std::uint8_t mode = 1;
        Bytes cpldWord{0, 0};
        bool powerRequested = false;
        int powerPolls = 0;
        std::size_t presses = 0;

        Phase phase = Phase::Idle;
        bool mayAbandon = false;  // a fault has excused the host from finishing the command
        std::size_t address = 0;
        std::size_t length = 0;
    };

    Answer Exchange(const Transfer& transfer) override;
    void OnPowerUp() override { mRam = {}; }
    void OnTransferLost(const Transfer& transfer) override;

    Answer Route(const Transfer& transfer);
    Answer Control(const Transfer& transfer);
    Answer Execute(Request request, const Bytes& block);
    Answer BeginMeasurement();
    Answer BeginEepromAccess(Phase phase, const Bytes& block);
    Answer SetMode(std::uint8_t mode);
    Answer DescribeMode() const;
    Answer DescribeDevice();

    Answer SendReadings(std::size_t length);
    Answer SendEeprom(std::size_t length);
    Answer Take(const Transfer& transfer);
    Answer SendPress(std::size_t length);

    bool HasModes() const { return mModel.revision > 300; }
    bool HasHighPower() const;
    Exposure CurrentExposure() const;

    const Model mModel;
    Optics mOptics;
    EepromImage mEeprom;
    Ram mRam;
    std::function<void(const Exposure&)> mMeasurementHook;
    std::function<void(const Transfer&, Bytes&)> mAnswerHook;
};

}  // namespace Simulator
