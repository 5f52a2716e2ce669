#pragma once

#include <optional>
#include <span>

#include "Bench/UsbInstrument.h"
#include "Colorimeter/Sensor.h"

namespace Simulator::Display {

struct EepromWrite {
    std::size_t address = 0;
    std::uint8_t value = 0;
    bool extended = false;

    bool operator==(const EepromWrite&) const = default;
};

/// What outlasts a loss of power.
struct Hardware {
    Model model;
    Sensor sensor;
    Bytes eeprom;
    Bytes extendedEeprom;
    bool ignoresWrites = false;
    std::vector<EepromWrite> writes;
};

/// What the host can set, until power is lost.
struct Registers {
    std::uint32_t integrationTicks = 0;    ///< A second's worth after power-up.
    std::array<std::uint32_t, 3> edges{};  ///< Of the wide command set.

    // Of kinds 10 and 11.
    std::array<std::uint32_t, 3> dark{};
    std::uint32_t dataFormat = 0;
    std::uint32_t triggerMode = 0;
    std::uint32_t pllPeriod = 0;
    std::uint32_t pllC = 0;
    std::uint32_t pllN = 0;
    std::uint32_t pllR = 0;
};

/// Carries out whole commands, from one power-up to the next, and spends the time that they take.
class Firmware {
public:
    /// A period measurement gives up after so many seconds, and reports 0 for a channel that is not done.
    static constexpr double kLongestPeriod = 20;

    Firmware(Hardware& hardware, VirtualClock& clock);

    /// What follows the echo in the reply. Nothing if this firmware has no such opcode with such arguments.
    std::optional<Bytes> Execute(std::uint8_t opcode, std::span<const std::uint8_t> arguments);

    const Registers& Settings() const { return mRegisters; }

private:
    using Arguments = std::span<const std::uint8_t>;
    using Edges = std::array<std::uint32_t, 3>;
    using Readings = std::array<Bytes, 3>;

    std::optional<Bytes> ExecuteBasic(std::uint8_t opcode, Arguments arguments);
    std::optional<Bytes> ExecuteTimeOut(std::uint8_t opcode, Arguments arguments);
    std::optional<Bytes> ExecuteWide(std::uint8_t opcode, Arguments arguments);
    std::optional<Bytes> ExecuteSolen(std::uint8_t opcode, Arguments arguments);
    std::optional<Bytes> AccessSolenRegister(std::uint8_t opcode, Arguments arguments);

    Readings Integrate();
    Bytes TimeOne(std::size_t channel, std::uint32_t edges);
    Readings TimeAll(const Edges& edges, std::optional<double> timeOut = {});
    Bytes TimeRefresh();
    Bytes Ticks(double seconds) const;
    Bytes ReturnRedAndHoldRest(Readings readings);
    Bytes Fetch(std::size_t channel);
    Bytes Write(const EepromWrite& write);
    bool IsPllLocked() const;
    void Spend(double seconds);

    Hardware& mHardware;
    const Model& mModel;
    VirtualClock& mClock;
    Registers mRegisters;
    Readings mHeld;  // green and blue of the last measurement, until fetched or until any other command
    std::chrono::nanoseconds mPllTunedAt{0};
};

}  // namespace Simulator::Display
