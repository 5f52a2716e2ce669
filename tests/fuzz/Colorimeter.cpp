// The display colorimeter's replies and EEPROM, through the toolkit. The input picks a kind and its firmware
// text, spoils bytes of the EEPROM, scripts changes to the replies, sets the light, and then runs a sequence
// of the toolkit's calibrations and measurements. A success never reports a value that is not finite, only a
// dark calibration writes the EEPROM, and that only with finite offsets.

#include "Colorimeter/Colorimeter.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "Bench/Bench.h"
#include "Common/VOR/Calibration/DarkCurrent.h"
#include "Common/VOR/Calibration/Slots.h"
#include "Common/VOR/Device/Identification.h"
#include "Common/VOR/Device/Open.h"
#include "Common/VOR/Measurement/Averaging.h"
#include "Common/VOR/Measurement/CRT.h"
#include "Common/VOR/Measurement/LCD.h"
#include "Common/VOR/Measurement/Luminance.h"
#include "Common/VOR/Measurement/Synchronisation.h"
#include "fuzz/ColorimeterChecks.h"
#include "fuzz/Input.h"

namespace {

using namespace Corvane::VOR;
using Fuzzing::Input;
using Simulator::Bytes;
using Simulator::Colorimeter;
namespace Display = Simulator::Display;

// Rules index up to byte 6 directly and reduce their free position modulo this size, so a packet
// of at least this length is needed before one is applied.
constexpr std::size_t kPacketSize = 8;

// Aborting makes the fuzzer keep the input that led here. The step stays -1 for checks outside the
// measurement loop.
[[noreturn]] void Fail(const char* what, int step = -1) {
    std::fprintf(stderr, "%s (step %d)\n", what, step);
    std::abort();
}

/// A change to the answer of the n-th command with this opcode, and of so many after it.
struct Rule {
    std::uint8_t opcode = 0;
    std::size_t skip = 0;
    std::size_t times = 1;
    std::uint8_t action = 0;
    std::uint8_t at = 0;
    std::uint32_t value = 0;

    // Byte 1 of a reply holds its length, byte 2 the echoed opcode, and the value follows from
    // byte 3. Rules are applied in turn to the same packet, so a later one sees what an earlier
    // one left.
    void Apply(Bytes& packet) const {
        constexpr std::size_t kLengthAt = 1;
        constexpr std::size_t kEchoAt = 2;
        if (packet.size() < kPacketSize) {
            return;  // an earlier rule has cut it
        }
        switch (action % 5) {
        case 0:  // a wrong echo
            packet[kEchoAt] = static_cast<std::uint8_t>(~packet[kEchoAt]);
            break;
        case 1:  // a short reply
            packet[kLengthAt] = static_cast<std::uint8_t>(value % 8);
            break;
        case 2:  // another value after the echo
            for (std::size_t i = 0; i < 4; ++i) {
                // The most significant byte goes first: 0x01020304 puts 1, 2, 3 and 4 into bytes 3
                // to 6.
                packet[kEchoAt + 1 + i] = static_cast<std::uint8_t>(value >> (24 - 8 * i));
            }
            break;
        case 3:  // any one byte
            packet[at % kPacketSize] = static_cast<std::uint8_t>(value);
            break;
        default:  // fewer bytes than a packet
            // Leaves 0 to 7 bytes, always less than a packet, which is why the check at the top is
            // needed for the next rule.
            packet.resize(value % kPacketSize);
            break;
        }
    }
};

void Script(Input& input, Colorimeter& instrument) {
    for (std::uint8_t rules = input.Byte() % 5; rules > 0; --rules) {
        // The members of a braced list are evaluated in order, so the same input bytes give the
        // same rule in every run.
        const Rule rule{.opcode = static_cast<std::uint8_t>(input.Byte() % 40),
                        .skip = input.Byte() % 16U,
                        .times = input.Byte() % 4U + 1,
                        .action = input.Byte(),
                        .at = input.Byte(),
                        .value = input.Number(4)};
        // Each hook owns a copy of its rule and its own counter, since both must outlive this
        // loop. The lambda is mutable because the counter grows from command to command.
        instrument.Tamper([rule, seen = std::size_t{0}](const Bytes& command, Bytes& packet) mutable {
            if (command.size() > 1 && command[1] == rule.opcode) {
                // With skip 2 and times 3, the third, fourth and fifth command with the opcode are
                // answered wrongly. Commands outside this window are counted too but keep their
                // replies.
                if (seen >= rule.skip && seen < rule.skip + rule.times) {
                    rule.Apply(packet);
                }
                ++seen;
            }
        });
    }
}

void Spoil(Input& input, Colorimeter& instrument) {
    // Up to five patches of one to eight bytes each; a later patch may overwrite an earlier one.
    for (std::uint8_t patches = input.Byte() % 6; patches > 0; --patches) {
        const std::uint8_t address = input.Byte();
        instrument.SetEeprom(address, input.Bytes(input.Byte() % 8 + 1));
    }
}

void Light(Input& input, Colorimeter& instrument) {
    // The brightness is spread evenly over four decades: byte 0 gives a factor of 0.01, 128 gives
    // 1, and 255 about 97.
    const double scale = std::pow(10.0, input.Byte() / 64.0 - 2.0);
    Display::Triple xyz = Colorimeter::kWhite;
    for (double& value : xyz) {
        // Each channel gets its own factor from 0.25 to about 2.24, so the colour moves away from
        // white as well.
        value *= scale * (0.25 + input.Byte() / 128.0);
    }
    switch (input.Byte() % 5) {
    case 0:
        instrument.ShowLcd(xyz);
        break;
    case 1:
        // The refresh rate ranges from 40 to 295.
        instrument.ShowCrt(xyz, 40.0 + input.Byte());
        break;
    case 2:
        instrument.ShowAmbient(xyz);
        break;
    case 3:
        instrument.Cover();
        break;
    default:
        // Darker than a covered sensor: even its dark current is gone, so the instrument has
        // nothing at all to count.
        instrument.Cover();
        instrument.SetDarkCurrent({0, 0, 0});
        break;
    }
}

bool Finite(const dYxy& colour) {
    return std::isfinite(colour.Y) && std::isfinite(colour.x) && std::isfinite(colour.y);
}

using Step = Result (*)(CALDATA_BLOCK& block, Input& input, bool& finite);

// Gives toolkit functions of one signature the common form of a step, so that they fit into the
// table below. The flag is worked out after a failure too, but the caller looks at it just after a
// success.
template <Result (*kMeasure)(CALDATA_BLOCK&, std::uint16_t, dYxy&)>
Result Colour(CALDATA_BLOCK& block, Input& /*input*/, bool& finite) {
    dYxy colour;
    const Result result = kMeasure(block, kMetricUnits, colour);
    finite = Finite(colour);
    return result;
}

template <Result (*kMeasure)(CALDATA_BLOCK&, std::uint16_t, double&)>
Result Luminance(CALDATA_BLOCK& block, Input& /*input*/, bool& finite) {
    double luminance = 0;
    const Result result = kMeasure(block, kMetricUnits, luminance);
    finite = std::isfinite(luminance);
    return result;
}

// A calibration hands back no value, so the flag keeps the true that the caller set.
template <Result (*kCalibrate)(CALDATA_BLOCK&)>
Result Calibration(CALDATA_BLOCK& block, Input& /*input*/, bool& /*finite*/) {
    return kCalibrate(block);
}

// Changes which calibration slot later steps of the same input measure with.
template <which_calibration kSlot>
Result Select(CALDATA_BLOCK& block, Input& /*input*/, bool& /*finite*/) {
    return vorSelectCalibration_M(block, kSlot);
}

Result DarkPatch(CALDATA_BLOCK& block, Input& input, bool& finite) {
    dYxy colour;
    const Result result = vorDarkMeasureYxy_M(block, kMetricUnits, input.Byte(), input.Byte(), input.Byte(),
                                              static_cast<std::int16_t>(input.Byte() % 3), colour);
    finite = Finite(colour);
    return result;
}

Result Refresh(CALDATA_BLOCK& block, Input& input, bool& finite) {
    double frequency = 0;
    const Result result =
        vorMeasMonFreqAndSetIntTime_M(block, static_cast<std::uint16_t>(input.Number(2)), frequency);
    finite = std::isfinite(frequency);
    return result;
}

Result IntegrationTime(CALDATA_BLOCK& block, Input& input, bool& /*finite*/) {
    return vorSetIntegrationTime_M(block, input.Float());
}

Result Averaging(CALDATA_BLOCK& block, Input& input, bool& /*finite*/) {
    // The cast turns numbers above 32767 negative, so counts below zero reach the toolkit as well.
    return vorSetNumMeasToAvg_M(block, static_cast<std::int16_t>(input.Number(2)));
}

Result Averaged(CALDATA_BLOCK& block, Input& input, bool& finite) {
    dYxy colour;
    dRGB rgb;
    // Asks for 0 to 4 measurements, including the count of zero.
    const Result result =
        vorMeasureYxyAvg_M(block, kMetricUnits, colour, rgb, static_cast<std::int16_t>(input.Byte() % 5));
    finite = Finite(colour);
    return result;
}

Result DarkOffsets(CALDATA_BLOCK& block, Input& /*input*/, bool& finite) {
    Vector3 offsets{};
    const Result result = vorGetDarkCurrentEx_M(block, offsets);
    finite = std::isfinite(offsets[0]) && std::isfinite(offsets[1]) && std::isfinite(offsets[2]);
    return result;
}

// The input chooses a step by its place in this table, so inserting or reordering entries gives
// existing inputs another meaning.
constexpr Step kSteps[] = {
    Colour<vorMeasureYxy_M>,
    Colour<vorAutoMeasureYxy_M>,
    Colour<vorMeasureAmbient_M>,
    Colour<vorMeasureYxyProgressive_M>,
    Colour<vorMeasureLCDYxy_M>,
    DarkPatch,
    Averaged,
    Luminance<vorMeasureLuminance_M>,
    Luminance<vorAutoMeasureLuminance_M>,
    Luminance<vorMeasureLCDLuminanceEdgeEx_M>,
    Calibration<vorSetDarkCurrentEx_M>,
    Calibration<vorSetLCDDarkCurrentSim_M>,
    Select<WHICHCAL_LCD>,
    Select<WHICHCAL_CRT>,
    Select<WHICHCAL_AMBIENT>,
    Refresh,
    IntegrationTime,
    Averaging,
    DarkOffsets,
};

}  // namespace

// Called by libFuzzer once for each input. The bytes are consumed strictly in sequence: kind,
// version text, EEPROM patches, reply rules, light, then steps. Changing how much one stage reads
// shifts everything after it.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Input input(data, size);
    const int kind = input.Pick(std::span<const int>(Display::kKinds));
    std::string version;
    // A quarter of the byte values ask for a firmware text of their own; otherwise the text stays
    // empty and the kind alone decides.
    if (input.Byte() >= 0xC0) {
        for (const std::uint8_t byte : input.Bytes(4)) {
            version.push_back(static_cast<char>(byte));
        }
    }

    Simulator::Bench bench;
    Colorimeter* instrument = nullptr;
    try {
        instrument = &bench.Add<Colorimeter>(kind, version);
    } catch (const std::invalid_argument&) {
        return 0;  // a version that the simulator cannot play
    }
    vorSetVendorProduct(QX_USB_VENDOR_ID, Colorimeter::kProductId);
    // Taken before any byte is spoilt, while the second copy below is taken after. Comparing the
    // two tells whether the patches changed anything, and the second one is the base for judging
    // the writes.
    const Bytes factory = instrument->Eeprom();
    Spoil(input, *instrument);
    const bool scripted = input.Byte() % 2 != 0;
    if (scripted) {
        Script(input, *instrument);
    }
    // A version text of another kind misleads the host as a tampered reply does: it may then send commands
    // that this firmware lacks.
    const bool tampered = scripted || !version.empty();
    if (!version.empty()) {
        instrument->Tamper([](const Bytes& /*command*/, Bytes& /*packet*/) {});
    }
    Light(input, *instrument);
    const Bytes before = instrument->Eeprom();

    CALDATA_BLOCK block;
    std::string opened;
    const Result opening = vorOpenUSBCalibrator_M(block, opened);
    // Failing to open counts as an error just when the replies are genuine and the EEPROM is still
    // as it left the simulator; in other cases a refusal is a proper answer.
    if (opening != VOR_SUCCESS && !tampered && before == factory) {
        Fail("A sound instrument did not open");
    }
    // Spoilt bytes or replies may make it another kind, whose layout then counts.
    const int identified = opening == VOR_SUCCESS ? vorGetCalibratorType_M(block) : instrument->Model().kind;
    if (opening == VOR_SUCCESS) {
        for (int step = 0; step < 8 && !input.Empty(); ++step) {
            // Set afresh for each step, because steps without a result do not touch it. The step
            // runs on the left of the &&, so the flag is read after it was written.
            bool finite = true;
            if (input.Pick(kSteps)(block, input, finite) == VOR_SUCCESS && !finite) {
                Fail("A success reported a value that is not finite", step);
            }
        }
    }
    // Closing is also done after a failed opening, which must not leave the instrument claimed
    // either.
    vorCloseCalibrator_M(block);
    if (instrument->IsClaimed()) {
        Fail("Closing left the instrument claimed");
    }
    // Runs after closing, so that writes made while closing are judged too.
    Fuzzing::CheckColorimeterWrites(*instrument, before, tampered, identified);
    return 0;
}
