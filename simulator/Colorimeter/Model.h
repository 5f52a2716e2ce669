#pragma once

#include <array>
#include <string>

// The inside of a simulated display colorimeter.
namespace Simulator::Display {

/// Red, green, blue or X, Y, Z.
using Triple = std::array<double, 3>;
/// Row-major.
using Matrix = std::array<double, 9>;

enum class Optics {
    Colour,       ///< Three filtered sensors.
    ThreeRanges,  ///< Three luminance sensors: red is for bright light, blue for dim light.
    GreenOnly,    ///< One luminance sensor, on that channel. The red period counter sees it too.
    RedOnly,
};

/// What opcodes from 16 on mean.
enum class CommandSet { Basic, TimeOut, Wide, Solen };

/// The hardware of one kind of instrument.
struct Model {
    int kind = 0;
    std::string version;
    char pod = 0;
    Optics optics = Optics::Colour;
    double clockPeriod = 0;      ///< Seconds per tick of the period counter.
    double integrationTick = 0;  ///< Seconds.
    CommandSet commands = CommandSet::Basic;
    bool countsBothFlanks = false;

    bool HasCompactLayout() const { return kind == 14 || kind == 16; }
    bool HasWritableEeprom() const { return kind != 5; }
    /// The oldest design: it integrates whenever green is asked for, and its period counter runs at twice the
    /// nominal rate.
    bool IsFirstGeneration() const { return kind == 5 || kind == 6; }
    /// Its PLL has registers, and its dark registers start from the EEPROM.
    bool IsLateSolen() const { return kind == 11; }
};

/// Every kind that a version text and a pod can stand for.
inline constexpr std::array kKinds{2, 4, 5, 6, 7, 8, 9, 10, 11, 13, 14, 16, 19, 20, 21};

/// Throws `std::invalid_argument` for another kind. An empty version means the kind's usual one.
Model ModelOf(int kind, const std::string& version = {});

}  // namespace Simulator::Display
