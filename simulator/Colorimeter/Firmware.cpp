/*
 * Answers the commands of a simulated colorimeter. Execute sends opcodes below 16 to a common set
 * and the rest to the set that the model names. The handler measures through the sensor, spends
 * the duration on the virtual clock and returns the reply. A measurement of three channels replies
 * with red and holds green and blue for later fetches. No value means an unknown command, whereas
 * empty bytes mean one that was accepted and has nothing to report.
 */
#include "Colorimeter/Firmware.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "Colorimeter/Factory.h"

namespace Simulator::Display {
namespace {

using namespace std::chrono_literals;

constexpr double kSecondsPerTimeOutTick = 4.19;
constexpr double kRefreshSearchSeconds = 0.1;
constexpr double kEepromWriteSeconds = 0.005;
constexpr double kPllReferenceHz = 750'000;
constexpr double kPllCyclesPerFrame = 2560;
constexpr auto kPllSettlingTime = 500ms;

/// An opcode together with the number of its argument bytes, as one value to switch on.
constexpr std::size_t Op(std::uint8_t opcode, std::size_t argumentBytes = 0) {
    // Op(13, 3) is 781 and Op(13) is 13, so a known opcode with the wrong number of arguments ends
    // in the default case.
    return argumentBytes * 256 + opcode;
}

std::uint32_t Number(std::span<const std::uint8_t> bytes) {
    std::uint32_t number = 0;
    for (const std::uint8_t byte : bytes) {
        // The most significant byte comes first: 1, 2 gives 258.
        number = number * 256 + byte;
    }
    return number;
}

/// The counters stop when they are full.
std::uint32_t Counter(double value) {
    // The limit comes before the cast, because converting a double beyond the range of the integer
    // is undefined. There is no lower limit, so callers must not pass a negative value.
    return static_cast<std::uint32_t>(std::min(std::round(value), 4294967295.0));
}

/// How many of the edges come within the time.
std::uint32_t EdgesCompleted(std::uint32_t edges, double rate, double seconds) {
    // An edge that has only partly arrived does not count: 0.19 edges per second for 20 s make
    // 3.8, hence 3.
    return std::min(edges, Counter(std::floor(rate * seconds)));
}

}  // namespace

Firmware::Firmware(Hardware& hardware, VirtualClock& clock)
    : mHardware(hardware), mModel(hardware.model), mClock(clock) {
    // A tick of 32 µs gives 31250.
    mRegisters.integrationTicks = Counter(1 / mModel.integrationTick);
    mRegisters.edges.fill(1);
    if (mModel.IsLateSolen()) {
        for (std::size_t channel = 0; channel < 3; ++channel) {
            // Four bytes each from 103, 107 and 111, which end just before the data format at 115.
            mRegisters.dark[channel] = Number(std::span(hardware.eeprom).subspan(103 + 4 * channel, 4));
        }
    }
    if (mModel.commands == CommandSet::Solen) {
        mRegisters.dataFormat = hardware.eeprom[115];
    }
}

std::optional<Bytes> Firmware::Execute(std::uint8_t opcode, Arguments arguments) {
    const bool fetches =
        opcode == 2 || opcode == 3 || (mModel.commands == CommandSet::TimeOut && opcode >= 17);
    // Even a refused command drops the held readings, so that a later fetch cannot return those of
    // an older measurement.
    if (!fetches) {
        mHeld = {};
    }
    if (opcode < 16) {
        return ExecuteBasic(opcode, arguments);
    }
    switch (mModel.commands) {
    case CommandSet::TimeOut:
        return ExecuteTimeOut(opcode, arguments);
    case CommandSet::Wide:
        return ExecuteWide(opcode, arguments);
    case CommandSet::Solen:
        return ExecuteSolen(opcode, arguments);
    default:
        return std::nullopt;
    }
}

std::optional<Bytes> Firmware::ExecuteBasic(std::uint8_t opcode, Arguments arguments) {
    switch (Op(opcode, arguments.size())) {
    case Op(0):
        return Bytes(mModel.version.begin(), mModel.version.end());
    case Op(1):
        return ReturnRedAndHoldRest(Integrate());
    case Op(2):
    case Op(3):
        return Fetch(opcode - 1);
    case Op(4):
    case Op(9):
        return TimeRefresh();
    case Op(5, 4):
        mRegisters.integrationTicks = Number(arguments);
        // Must stay distinct from std::nullopt, which would report the command as unknown.
        return Bytes{};
    case Op(6):
        return IntegerBytes(mRegisters.integrationTicks);
    case Op(7, 2):
        return Write({arguments[0], arguments[1]});
    case Op(8, 1):
        return Bytes{arguments[0], mHardware.eeprom[arguments[0]]};
    case Op(10, 1):
    case Op(11, 1):
    case Op(12, 1):
        return TimeOne(opcode - 10, arguments[0]);
    case Op(13, 3):
        return ReturnRedAndHoldRest(TimeAll({arguments[0], arguments[1], arguments[2]}));
    default:
        return std::nullopt;
    }
}

std::optional<Bytes> Firmware::ExecuteTimeOut(std::uint8_t opcode, Arguments arguments) {
    switch (Op(opcode, arguments.size())) {
    case Op(16, 4):
        // The last byte counts ticks of 4.19 s: 2 means 8.38 s. From 5 on, the general limit of 20
        // s takes over.
        return ReturnRedAndHoldRest(
            TimeAll({arguments[0], arguments[1], arguments[2]}, arguments[3] * kSecondsPerTimeOutTick));
    case Op(17):
    case Op(18): {
        // The exchange empties the slot, so a second fetch gives five zero bytes instead of a new
        // measurement.
        Bytes reading = std::exchange(mHeld[opcode - 16], {});
        reading.resize(5);
        return reading;
    }
    default:
        return std::nullopt;
    }
}

std::optional<Bytes> Firmware::ExecuteWide(std::uint8_t opcode, Arguments arguments) {
    // The last argument of these three is a source of synchronisation or a channel.
    if (opcode >= 19 && opcode <= 21 && !arguments.empty() && arguments.back() > 2) {
        return std::nullopt;
    }
    switch (Op(opcode, arguments.size())) {
    case Op(16, 2):
    case Op(17, 2):
    case Op(18, 2):
        return TimeOne(opcode - 16, Number(arguments));
    case Op(19, 1):
        return ReturnRedAndHoldRest(Integrate());
    case Op(20, 3):
        mRegisters.edges[arguments[2]] = Number(arguments.first(2));
        return Bytes{};
    case Op(21, 1):
        // The channel sits above the 16 bits of the edges: channel 2 with 500 edges gives 131572.
        // The setter takes two bytes, so the two parts cannot overlap.
        return IntegerBytes(arguments[0] * 65536U + mRegisters.edges[arguments[0]], 3);
    case Op(22):
        return ReturnRedAndHoldRest(TimeAll(mRegisters.edges));
    default:
        return std::nullopt;
    }
}

std::optional<Bytes> Firmware::ExecuteSolen(std::uint8_t opcode, Arguments arguments) {
    // Here the low byte comes first, unlike in Number: 2, 1 means 258. It is a lambda so that the
    // arguments are read only in the cases that guarantee them.
    const auto address = [&] { return std::size_t{arguments[1]} * 256 + arguments[0]; };
    switch (Op(opcode, arguments.size())) {
    case Op(19, 3):
        return Write({address(), arguments[2], true});
    case Op(20, 2):
        return Bytes{arguments[0], arguments[1], mHardware.extendedEeprom[address()]};
    case Op(21, 4):
    case Op(22, 4):
    case Op(23, 4):
        mRegisters.dark[opcode - 21] = Number(arguments);
        return Bytes{};
    case Op(36):
        return mModel.IsLateSolen() ? std::optional(IntegerBytes(IsPllLocked() ? 240 : 239, 1))
                                    : std::nullopt;
    default:
        return AccessSolenRegister(opcode, arguments);
    }
}

std::optional<Bytes> Firmware::AccessSolenRegister(std::uint8_t opcode, Arguments arguments) {
    struct Entry {
        std::uint8_t setter;  // the getter's opcode is the next
        std::size_t width;
        // A reference, so that one table serves setters and getters: 26 with one byte stores the
        // data format, and 27 without arguments returns it.
        std::uint32_t& value;
        bool present;
    };
    const bool late = mModel.IsLateSolen();
    for (const Entry& entry : {Entry{17, 4, mRegisters.pllPeriod, !late},
                               {26, 1, mRegisters.dataFormat, true},
                               {28, 1, mRegisters.triggerMode, late},
                               {30, 1, mRegisters.pllC, late},
                               {32, 2, mRegisters.pllN, late},
                               {34, 2, mRegisters.pllR, late}}) {
        if (entry.present && opcode == entry.setter && arguments.size() == entry.width) {
            entry.value = Number(arguments);
            // Any write to the three PLL registers from opcode 30 on restarts the settling time,
            // even with an unchanged value.
            mPllTunedAt = opcode >= 30 ? mClock.Elapsed() : mPllTunedAt;
            return Bytes{};
        }
        if (entry.present && opcode == entry.setter + 1 && arguments.empty()) {
            return IntegerBytes(entry.value, entry.width);
        }
    }
    return std::nullopt;
}

Firmware::Readings Firmware::Integrate() {
    Triple seconds = CalibrationTimes(mModel);
    // The Solen set counts for the fixed calibration time of each channel and ignores the host's
    // integration time.
    if (mModel.commands != CommandSet::Solen) {
        seconds.fill(mRegisters.integrationTicks * mModel.integrationTick);
    }
    // The channels count side by side, so only the longest time passes.
    Spend(*std::max_element(seconds.begin(), seconds.end()));

    Triple rates = mHardware.sensor.Read(mModel);
    if (mModel.optics == Optics::GreenOnly) {
        // Only the count loses red here. The period measurements read the sensor themselves and
        // still see it.
        rates[0] = 0;
    }
    Readings counts;
    for (std::size_t channel = 0; channel < 3; ++channel) {
        const double flanks = rates[channel] * seconds[channel] * (mModel.countsBothFlanks ? 2 : 1);
        // Less than the dark register wraps round to a negative number.
        counts[channel] = IntegerBytes(Counter(flanks) - mRegisters.dark[channel]);
    }
    return counts;
}

Bytes Firmware::TimeOne(std::size_t channel, std::uint32_t edges) {
    const double rate = mHardware.sensor.Read(mModel)[channel];
    // A dark channel completes no edges and leaves here, which protects the divisions below from a
    // rate of 0.
    if (edges == 0 || EdgesCompleted(edges, rate, kLongestPeriod) < edges) {
        Spend(edges == 0 ? 0 : kLongestPeriod);
        return Ticks(0);
    }
    // 50 edges at 100 per second take 0.5 s, which is 500000 ticks of 1 µs.
    Spend(edges / rate);
    return Ticks(edges / rate);
}

// Times all channels at once. With a time-out, an unfinished channel reports the time of the edges
// it did complete, followed by the number still missing; without one it reports 0. Ten edges at 2
// per second within 4.19 s give 8 completed in 4 s, and 2 missing.
Firmware::Readings Firmware::TimeAll(const Edges& edges, std::optional<double> timeOut) {
    const double limit = std::min(timeOut.value_or(kLongestPeriod), kLongestPeriod);
    const Triple rates = mHardware.sensor.Read(mModel);
    const bool oneSensor = mModel.optics == Optics::GreenOnly || mModel.optics == Optics::RedOnly;
    Readings readings;
    double longest = 0;
    for (std::size_t channel = 0; channel < 3; ++channel) {
        const std::uint32_t completed = EdgesCompleted(edges[channel], rates[channel], limit);
        const std::uint32_t missing = edges[channel] - completed;
        const double seconds = completed == 0 ? 0 : completed / rates[channel];
        // Watching three channels, the counter runs at half its rate.
        readings[channel] = Ticks(missing == 0 || timeOut ? seconds / 2 : 0);
        // The missing edges fit into a byte because the edges of the command with a time-out are
        // single bytes.
        if (timeOut) {
            readings[channel].push_back(static_cast<std::uint8_t>(missing));
        }
        // With one sensor only red decides how long the command takes, or an unconnected channel
        // would always cost the full limit.
        if (channel == 0 || !oneSensor) {
            longest = std::max(longest, missing == 0 ? seconds : limit);
        }
    }
    Spend(longest);
    return readings;
}

Bytes Firmware::TimeRefresh() {
    const Light& light = mHardware.sensor.light;
    // Steady or black light has no period: the search time passes and the reply is 0. At 60 Hz and
    // 1 µs per tick the reply is 16667.
    const double period = light.refreshHz > 0 && light.xyz[1] > 0 ? 1 / light.refreshHz : 0;
    Spend(period > 0 ? 2 * period : kRefreshSearchSeconds);
    return IntegerBytes(Counter(period / mModel.clockPeriod));
}

Bytes Firmware::Ticks(double seconds) const {
    return IntegerBytes(Counter(seconds / mModel.clockPeriod * (mModel.IsFirstGeneration() ? 2 : 1)));
}

Bytes Firmware::ReturnRedAndHoldRest(Readings readings) {
    mHeld = std::move(readings);
    return std::exchange(mHeld[0], {});
}

Bytes Firmware::Fetch(std::size_t channel) {
    // An empty slot starts a new integration that takes its full time. Its other two channels are
    // dropped, not held.
    if (mHeld[channel].empty() || mModel.IsFirstGeneration()) {
        return Integrate()[channel];
    }
    return std::exchange(mHeld[channel], {});
}

Bytes Firmware::Write(const EepromWrite& write) {
    Spend(kEepromWriteSeconds);
    // Every attempt is recorded, even if the EEPROM then stays as it is. The host gets the same
    // reply either way.
    mHardware.writes.push_back(write);
    if (mModel.HasWritableEeprom() && !mHardware.ignoresWrites) {
        (write.extended ? mHardware.extendedEeprom : mHardware.eeprom)[write.address] = write.value;
    }
    return {};
}

bool Firmware::IsPllLocked() const {
    const double refresh = mHardware.sensor.light.refreshHz;
    // 144 Hz is followed at 72 Hz. At 60 Hz the target is 153600 Hz, which R = 128 and N = 625
    // meet exactly.
    const double wanted = kPllCyclesPerFrame * (refresh > 120 ? refresh / 2 : refresh);
    // N is tested first because it is a divisor. Steady light never locks: its target is 0, and no
    // deviation is less than 0.
    return mRegisters.pllN > 0 && mClock.Elapsed() - mPllTunedAt >= kPllSettlingTime &&
           std::abs(kPllReferenceHz * mRegisters.pllR / mRegisters.pllN - wanted) < 0.001 * wanted;
}

void Firmware::Spend(double seconds) {
    // The only place where this class advances the clock, so a new command that takes time has to
    // come through here.
    mClock.Advance(std::chrono::duration<double>(seconds));
}

}  // namespace Simulator::Display
