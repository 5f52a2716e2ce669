/*
 * Describes each kind of colorimeter by a row of a table, then lets the version text change how it
 * behaves. A caller gets its own copy, so changing it affects no other instrument.
 */
#include "Colorimeter/Model.h"

#include <algorithm>
#include <stdexcept>

namespace Simulator::Display {
namespace {

constexpr double k1MHz = 1e-6;
constexpr double k3MHz = 1e-6 / 3;
constexpr double k4MHz = 0.25e-6;

Model UsualModelOf(int kind) {
    using enum Optics;
    using enum CommandSet;
    // Rows that stop early keep the defaults of Model: the basic command set and one flank. The
    // array takes its length from kKinds, so a new kind needs a row here as well.
    const std::array<Model, kKinds.size()> models{{
        {2, "3.55", 'T', Colour, k1MHz, 32e-6},
        {4, "4.05", 'T', Colour, k3MHz, 5e-6},
        {5, "1.10", 'R', GreenOnly, k1MHz, 1e-6},
        {6, "1.20", 'R', GreenOnly, k1MHz, 32e-6},
        {7, "4.10", 'W', ThreeRanges, k3MHz, 5e-6},
        {8, "4.15", 'l', GreenOnly, k3MHz, 5e-6},
        {9, "4.20", 'L', Colour, k3MHz, 5e-6},
        {10, "3.02", 'S', Colour, k4MHz, 1e-6, Solen},
        {11, "3.10", 'S', Colour, k3MHz, 1e-6, Solen},
        {13, "1.30", 'F', RedOnly, k1MHz, 32e-6},
        {14, "1.40", 'D', RedOnly, k1MHz, 32e-6},
        {16, "1.50", 'D', ThreeRanges, k1MHz, 32e-6},
        {19, "6.01", 'C', Colour, k4MHz, 1e-6, Wide, true},
        {20, "6.03", 'L', Colour, k4MHz, 1e-6, Wide, true},
        {21, "6.05", 'U', GreenOnly, k4MHz, 1e-6, Wide},
    }};
    const auto* const model =
        std::find_if(models.begin(), models.end(), [&](const Model& each) { return each.kind == kind; });
    if (model == models.end()) {
        throw std::invalid_argument("no colorimeter identifies itself as kind " + std::to_string(kind));
    }
    return *model;
}

}  // namespace

Model ModelOf(int kind, const std::string& version) {
    Model model = UsualModelOf(kind);
    if (!version.empty()) {
        model.version = version;
    }
    // Compares text, not numbers: "4.45" lies in the range and "4.5" does not. The test follows
    // the override above, so a version given by the caller counts too.
    if (model.version >= "4.41" && model.version <= "4.49") {
        model.commands = CommandSet::TimeOut;
    }
    if (model.version == "5.19" || model.version == "5.20") {
        model.countsBothFlanks = true;
    }
    return model;
}

}  // namespace Simulator::Display
