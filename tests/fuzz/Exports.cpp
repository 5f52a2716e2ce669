// Sequences of exported calls on a simulated bench: both instruments, the scene in front of them, faults on
// the wire, option keys and values from the header and from the input, and handlers that call back in. Every
// call returns one of the codes, a success leaves finite values, the error handler is never called from
// inside itself, and the spectrophotometer's table and calibration are unchanged to the byte.

#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <string>
#include <vector>

#include "Bench/Bench.h"
#include "Spectrophotometer/Charts.h"
#include "Spectrophotometer/Spectrophotometer.h"
#include "fuzz/ColorimeterChecks.h"
#include "fuzz/Input.h"
#include "qxC/qx_c_sdk.h"

namespace {

using Fuzzing::Input;
using Simulator::Colorimeter;
using Simulator::Fault;
using Simulator::Spectrophotometer;
namespace Scenes = Simulator::Scenes;

// Aborting rather than returning makes the fuzzer keep the input. The detail is printed as an
// argument, so a percent sign in it does no harm.
[[noreturn]] void Fail(const char* what, const char* detail = "") {
    std::fprintf(stderr, "%s %s\n", what, detail);
    std::abort();
}

// Valid keys from the header, a few spelled out, plain numbers and the empty text. The input picks
// by position, so a change in the order changes what existing inputs do.
constexpr const char* kKeys[] = {
    QX_KEY_VERSION,
    QX_KEY_DEVICE_TYPE,
    QX_KEY_CONNECTION,
    QX_KEY_LAST_ERROR,
    QX_KEY_EXTENDED_ERROR,
    QX_KEY_RESET,
    QX_KEY_MEASUREMENT_MODE,
    QX_KEY_AVAILABLE_MODES,
    QX_KEY_AVAILABLE_SAMPLES,
    QX_KEY_IS_KEY_PRESSED,
    QX_KEY_SERIAL_NUMBER,
    QX_KEY_PHYSICAL_FILTER,
    QX_KEY_LAST_CALIBRATION_TIME,
    QX_KEY_LAST_CALIBRATION_COUNTER,
    QX_KEY_COLOR_SPACE,
    QX_KEY_ILLUMINATION,
    QX_KEY_OBSERVER,
    QX_KEY_WHITE_BASE,
    QX_KEY_DENSITY_STANDARD,
    QX_KEY_DENSITY_FILTER_MODE,
    QX_KEY_RECOGNITION,
    QX_KEY_ADAPTIVE_MODE,
    QX_KEY_BEEP,
    QX_KEY_LAST_AUTO_DENSITY_FILTER,
    QX_KEY_PROXY_ADDRESS,
    QX_KEY_SET_CORRECTUR_SPECTRUM,
    QX_KEY_SET_SPECTRUM_VECTOR,
    QX_KEY_SCREEN_TYPE,
    QX_KEY_PATCH_INTENSITY,
    "ColorSpaceDescription.DeltaEFormula",
    "ColorSpaceDescription.AbsoluteOrDeltaVector",
    "Physical.Filter",
    // Conditions and instrument data by number.
    "2000",
    "2001",
    "2002",
    "2003",
    "2007",
    "2008",
    "2009",
    "2010",
    "2011",
    "2014",
    "2015",
    "7014",
    "9189",
    "1004",
    "1211",
    "3012",
    "10010",
    "10021",
    "20000",
    "20001",
    "20002",
    "20003",
    "",
};

// Values for options of every sort, combined with the keys at random, so most pairs do not match.
// Among them are numbers around limits, "nan", a value one above the largest 32-bit signed
// integer, and "%n%s", which would show up if a text were ever used as a format.
constexpr const char* kValues[] = {
    QX_MODE_REFLECTANCE,
    QX_MODE_REFLECTANCE_SCAN,
    QX_MODE_EMISSION,
    QX_MODE_AMBIENT_LIGHT,
    QX_MODE_AMBIENT_LIGHT_SCAN,
    QX_DEVICE_SPECTROPHOTOMETER,
    QX_DEVICE_COLORIMETER,
    QX_RESET_ALL,
    "Orvix1",
    "Orvix127",
    "Orvix128",
    "Orvix200",
    "Orvix-1",
    "Orvix1000",
    "Reset",
    "ResetAll",
    "yes",
    "no",
    "CIELab",
    "CIEXYZ",
    "CIExyY",
    "CIELCh",
    "CIELuv",
    "HunterLab",
    "RGB",
    "D50",
    "D65",
    "A",
    "F",
    "Emission",
    "TwoDegree",
    "TenDegree",
    "Absolute",
    "Paper",
    "Automatic",
    "DIN",
    "ANSIT",
    "ANSIA",
    "Auto",
    "Max",
    "Cyan",
    "Black",
    "LCD",
    "CRT",
    "Bright",
    "Bleak",
    "2000",
    "CMC",
    "0",
    "1",
    "-1",
    "0.02",
    "0.0",
    "-0.5",
    "1e30",
    "nan",
    "5001",
    "2147483648",
    "0.5 0.5",
    "1 2 3",
    "%n%s",
    "",
};

// Handler behaviour for the current input.
enum class Reaction : std::uint8_t { None, Query, Measure, Reset, Throw };
// The handlers are plain functions without a context argument, so what they should do has to stand
// in globals. The two reactions are set back at the start of each input.
Reaction gOnError = Reaction::None;
Reaction gOnProgress = Reaction::None;
int gErrorDepth = 0;
// Atomic so that the count stays sound whichever thread delivers a message; nothing checks its
// value.
std::atomic<int> gMessages = 0;

// Checks its arguments, then does what the input chose. The calls it makes may fail in turn, and
// the library must then not come back here: the depth counter would be 1 already and end the run.
void OnError(const char* function, QX_ErrorType /*code*/, const char* message) {
    if (function == nullptr || message == nullptr) {
        Fail("The error handler got no text");
    }
    if (gErrorDepth > 0) {
        Fail("The error handler was called from inside itself, in", function);
    }
    ++gErrorDepth;
    // The destructor lowers the depth even when the reaction below throws. Without that, the next
    // ordinary error would look like a nested one.
    struct Leave {
        ~Leave() { --gErrorDepth; }
    } leave;
    switch (gOnError) {
    case Reaction::Query:
        if (QX_GetOption(QX_KEY_LAST_ERROR) == nullptr) {
            Fail("An option was NULL");
        }
        break;
    case Reaction::Measure:
        QX_TriggerMeasurement();
        QX_GetNumberOfAvailableSamples();
        break;
    case Reaction::Reset:
        QX_SetOption(QX_KEY_MEASUREMENT_MODE, "Reset");
        break;
    case Reaction::Throw:
        // Leaves the handler and passes through the library up to the loop in Run, which catches
        // it and carries on with the next call.
        throw QXSDK::Exception();
    default:
        break;
    }
}

// Called from the progress callbacks, hence in the middle of a measurement. Queries are allowed
// there, but a new trigger or a reset would pull the running measurement from under the library,
// so both must be refused with QX_OperationFailed.
void React() {
    switch (gOnProgress) {
    case Reaction::Query:
        QX_GetNumberOfAvailableSamples();
        QX_GetOption(QX_KEY_MEASUREMENT_MODE);
        break;
    case Reaction::Measure:
        if (QX_TriggerMeasurement() != QX_OperationFailed) {
            Fail("A trigger from a progress callback was not refused");
        }
        break;
    case Reaction::Reset:
        if (QX_SetOption(QX_KEY_MEASUREMENT_MODE, "Reset") != QX_OperationFailed) {
            Fail("A reset from a progress callback was not refused");
        }
        break;
    default:
        break;
    }
}

void OnFloats(RC_Key /*key*/, const float* values, unsigned count) {
    // Being volatile, the sum forces each announced value to be read, so that a count larger than
    // the array becomes an access that a memory checker can report.
    volatile float sum = 0;
    for (unsigned i = 0; i < count; ++i) {
        sum = sum + values[i];
    }
    React();
}

void OnLongs(RC_Key /*key*/, const std::int32_t* values, unsigned count) {
    volatile std::int32_t sum = 0;
    for (unsigned i = 0; i < count; ++i) {
        sum = sum + values[i];
    }
    React();
}

void OnMessage(QX_DeviceMessage /*message*/, const char* /*serialNumber*/) {
    ++gMessages;
}

// Any value that is not listed drops out of the switch and counts as unknown. A new code in the
// header has to be added here, or a correct return would end the run.
bool IsCode(QX_ErrorType code) {
    switch (code) {
    case QX_NoError:
    case QX_DeviceNotConnected:
    case QX_CalculationFailed:
    case QX_KeyNotPressed:
    case QX_NoSubstrateSet:
    case QX_ModeNotSupported:
    case QX_RecognitionFailed:
    case QX_IndexOutOfRange:
    case QX_OperationFailed:
    case QX_InvalidArgument:
    case QX_WrongDeviceType:
        return true;
    }
    return false;
}

void Expect(QX_ErrorType code, const char* function) {
    if (!IsCode(code)) {
        Fail("No such code, from", function);
    }
}

/// Set once the host itself has handed over a spectrum that is not finite, which the library keeps as given.
bool gHostGaveNonFinite = false;

/// After a success every value is finite. The buffer is exactly as long as the header says.
void ExpectResult(QX_ErrorType code, const std::vector<float>& values, const char* function) {
    // The code is checked first and in every case; a non-finite spectrum from the host excuses the
    // values but not an unknown code.
    Expect(code, function);
    if (code != QX_NoError || gHostGaveNonFinite) {
        return;
    }
    for (const float value : values) {
        if (!std::isfinite(value)) {
            Fail("A success gave a value that is not finite, from", function);
        }
    }
}

std::string Text(Input& input, std::span<const char* const> dictionary) {
    // One case in four is free text, one a signed 32-bit number as text, and the remaining two
    // come from the dictionary, which gets past the key lookup far more often than random bytes.
    switch (input.Byte() % 4) {
    case 0:
        return input.Text();
    case 1:
        return std::to_string(static_cast<std::int32_t>(input.Number(4)));
    default:
        return input.Pick(dictionary);
    }
}

std::int32_t Index(Input& input) {
    // Half of the indices come from this list of ends and neighbours, the others from 0 to 255.
    constexpr std::int32_t kIndices[] = {-1, 0, 1, 2, 23, 24, -2, INT32_MIN, INT32_MAX, 5000};
    return input.Bit() ? input.Pick(kIndices) : input.Byte();
}

std::vector<float> Spectrum(Input& input) {
    constexpr float kLevels[] = {0.5f,
                                 0.0f,
                                 1.0f,
                                 -1.0f,
                                 1e30f,
                                 std::numeric_limits<float>::quiet_NaN(),
                                 std::numeric_limits<float>::infinity(),
                                 0.85f};
    const float level = input.Pick(kLevels);
    // Once set, the flag stays for the rest of the input, because the library may use the spectrum
    // in any later result. It is set before the caller decides whether the spectrum is really
    // handed over.
    gHostGaveNonFinite = gHostGaveNonFinite || !std::isfinite(level);
    // All bands share one level, so a NaN or an infinity fills the whole spectrum.
    return std::vector<float>(QX_SPECTRUM_SIZE, level);
}

// One input's life: the constructor sets up the instruments and remembers their memory, Run makes
// the calls and compares that memory, and the destructor returns the library to a fixed state. The
// library keeps its state for the whole process, so whatever is left behind would leak into the
// next input.
class Session {
public:
    explicit Session(Input& input) : mInput(input) {
        // The low two bits choose the bench: 0 is a spectrophotometer alone, 3 a colorimeter
        // alone, 1 and 2 both, so there is at least one instrument. The next bits choose the
        // revision, the monitor-only model and a second spectrophotometer. For example 17 gives
        // both sorts, revision 301, and a second spectrophotometer.
        const std::uint8_t instruments = input.Byte();
        if ((instruments & 3) != 3) {
            const std::uint16_t revision = (instruments & 4) != 0 ? 300 : 301;
            mMonitorOnly = (instruments & 8) != 0;
            mSpectrophotometers.push_back(&mBench.Add<Spectrophotometer>(
                Spectrophotometer::Model{.revision = revision, .monitorOnly = mMonitorOnly}));
            if ((instruments & 16) != 0) {
                // The second one gets its own serial number and is not monitor-only, even if the
                // first is.
                mSpectrophotometers.push_back(
                    &mBench.Add<Spectrophotometer>(Spectrophotometer::Model{.serialNumber = 654321}));
            }
        }
        if ((instruments & 3) != 0) {
            constexpr int kKinds[] = {20, 9, 4, 19, 2, 11};
            mColorimeter = &mBench.Add<Colorimeter>(input.Pick(kKinds));
            // Copied before the library has made a single call, as the reference for the check at
            // the end.
            mColorimeterEeprom = mColorimeter->Eeprom();
        }
        for (Spectrophotometer* instrument : mSpectrophotometers) {
            // Kept in the order of the instruments, since Run compares the two lists by index.
            mFactory.push_back(instrument->Eeprom().FactoryArea());
        }
    }

    ~Session() {
        // The contexts go first, while the bench that they use is still there.
        QX_RegisterErrorHandler(nullptr);
        // With both callbacks gone, the calls that follow cannot throw or react through this
        // harness.
        QX_RegisterRecognitionCallback(nullptr, nullptr);
        // Device type and beep are set to fixed values, whatever the input chose, so that the next
        // input in this process starts from the same ones.
        QX_SetOption(QX_KEY_DEVICE_TYPE, QX_DEVICE_SPECTROPHOTOMETER);
        QX_SetOption(QX_KEY_BEEP, "yes");
        QX_SetOption(QX_KEY_RESET, QX_RESET_ALL);
    }

    void Run() {
        for (int call = 0; call < 48 && !mInput.Empty(); ++call) {
            // An error handler that throws ends just the current call. The sequence goes on, so
            // the library is also tested in the state that the exception left.
            try {
                Call(mInput.Byte() % 22);
            } catch (const QXSDK::Exception&) {
            }
        }
        // Comes before the comparisons, so that anything the reset itself does to the instruments
        // is covered by them.
        QX_SetOption(QX_KEY_RESET, QX_RESET_ALL);
        for (std::size_t i = 0; i < mSpectrophotometers.size(); ++i) {
            if (mSpectrophotometers[i]->Eeprom().FactoryArea() != mFactory[i]) {
                Fail("The table or the calibration changed");
            }
        }
        if (mColorimeter != nullptr) {
            // This harness neither spoils the EEPROM nor tampers with replies, hence the false:
            // the probe byte must be back in place. The kind can be taken from the simulator,
            // since nothing misleads the host about it.
            Fuzzing::CheckColorimeterWrites(*mColorimeter, mColorimeterEeprom, false,
                                            mColorimeter->Model().kind);
        }
        // The recovery check measures a reflectance, so it is left out when the first instrument
        // is monitor-only.
        if (!mSpectrophotometers.empty() && !mMonitorOnly) {
            ExpectRecovery(*mSpectrophotometers.front());
        }
    }

    /// Whatever went before, a fresh context on the instrument, plugged in again, calibrates and measures.
    static void ExpectRecovery(Simulator::Spectrophotometer& instrument) {
        // Pending faults are dropped first, or they could strike the very calls that have to
        // succeed here.
        instrument.ClearFaults();
        if (!instrument.IsPluggedIn()) {
            instrument.PlugIn();
        }
        // The calls before may have chosen the other device type.
        QX_SetOption(QX_KEY_DEVICE_TYPE, QX_DEVICE_SPECTROPHOTOMETER);
        // The tile has to lie under the instrument during calibration and the patch during the
        // measurement, so each scene is set right before its call.
        instrument.Present(Scenes::WhiteTile());
        if (QX_Calibrate() != QX_NoError) {
            Fail("After a reset the instrument did not calibrate:", QX_GetOption(QX_KEY_LAST_ERROR));
        }
        instrument.Present(Scenes::Patch(Scenes::Flat(0.5)));
        std::vector<float> spectrum(QX_SPECTRUM_SIZE);
        if (QX_TriggerMeasurement() != QX_NoError || QX_GetSpectrum(spectrum.data(), 0) != QX_NoError) {
            Fail("After a reset the instrument did not measure:", QX_GetOption(QX_KEY_LAST_ERROR));
        }
        for (const float value : spectrum) {
            // Written as a negated comparison so that NaN fails as well: a comparison with NaN is
            // false, and the negation makes it an error. Values between 0.48 and 0.52 pass.
            if (!(std::abs(value - 0.5f) < 0.02f)) {
                Fail("After a reset the instrument measured a wrong reflectance");
            }
        }
        QX_SetOption(QX_KEY_RESET, QX_RESET_ALL);
    }

private:
    // Uses up an input byte just when there is something to choose from. The first modulo leaves 0
    // or 1, the second turns 1 into 0 when there is one instrument.
    Spectrophotometer* AnySpectrophotometer() {
        return mSpectrophotometers.empty()
                   ? nullptr
                   : mSpectrophotometers[mInput.Byte() % 2 % mSpectrophotometers.size()];
    }

    // Spreads 22 numbers over the groups, and the width of a range sets how often its group is
    // called: options get 4 of 22, unplugging and faults 1. The groups use the same number again
    // to choose among their calls, so the ranges here and the comparisons there must change
    // together.
    void Call(std::uint8_t function) {
        if (function < 4) {
            Option(function);
        } else if (function < 8) {
            Measure(function);
        } else if (function < 12) {
            ReadResult(function);
        } else if (function < 17) {
            Host(function);
        } else if (function == 17) {
            Present(mInput);
        } else if (function == 18) {
            Disturb(mInput);
        } else if (function == 19) {
            CallHostFunction(mInput);
        } else if (function == 20) {
            if (auto* instrument = AnySpectrophotometer()) {
                instrument->PressButton();
            }
        } else {
            Light(mInput);
        }
    }

    void Option(std::uint8_t function) {
        Input& input = mInput;
        const std::string key = Text(input, kKeys);
        // 0 and 1 set an option, 2 reads one and 3 asks for device information. Null keys and
        // values are passed on purpose; a set must answer with a known code, and a read must give
        // a text even then.
        if (function < 2) {
            const std::string value = Text(input, kValues);
            Expect(QX_SetOption(input.Bit() ? nullptr : key.c_str(), input.Bit() ? nullptr : value.c_str()),
                   "QX_SetOption");
        } else if (function == 2 && QX_GetOption(input.Bit() ? nullptr : key.c_str()) == nullptr) {
            Fail("QX_GetOption gave NULL");
        } else if (function == 3 && QX_GetDeviceInfo(key.c_str()) == nullptr) {
            Fail("QX_GetDeviceInfo gave NULL");
        }
    }

    void Measure(std::uint8_t function) {
        if (function == 4) {
            Expect(QX_Calibrate(), "QX_Calibrate");
        } else if (function < 7) {
            // 5 and 6 both lead here, so measuring comes up twice as often as calibrating.
            const QX_ErrorType code = QX_TriggerMeasurement();
            Expect(code, "QX_TriggerMeasurement");
            if (code == QX_NoError) {
                ExpectSamples();
            }
        } else {
            // Covers usual counts, zero, negative ones, and the neighbours 5000 and 5001. Just the
            // code is checked, as the outcome depends on the mode and the scene.
            constexpr std::int32_t kCounts[] = {25, 1, 2, 0, -1, 5000, 5001, INT32_MIN};
            Expect(QX_TriggerCountedScan(mInput.Pick(kCounts)), "QX_TriggerCountedScan");
        }
    }

    void ReadResult(std::uint8_t function) {
        Input& input = mInput;
        if (function == 8) {
            // The vectors in this method have exactly the announced size and lie on the heap, so a
            // single element written too far is out of bounds and can be caught by a memory
            // checker.
            std::vector<float> spectrum(QX_SPECTRUM_SIZE);
            // One byte value in 256 passes a null buffer, rare enough that most calls get to the
            // actual result.
            const bool null = input.Byte() == 0xFF;
            ExpectResult(QX_GetSpectrum(null ? nullptr : spectrum.data(), Index(input)), spectrum,
                         "QX_GetSpectrum");
        } else if (function == 9) {
            std::vector<float> colour(QX_TRISTIMULUS_SIZE);
            const bool null = input.Byte() == 0xFF;
            ExpectResult(QX_GetTriStimulus(null ? nullptr : colour.data(), Index(input)), colour,
                         "QX_GetTriStimulus");
        } else if (function == 10) {
            std::vector<float> densities(QX_DENSITIES_SIZE);
            // Starts outside the valid range, so a success that forgets to write the filter is
            // caught: -7 is below zero.
            std::int32_t filter = -7;
            const bool withFilter = input.Bit();
            const QX_ErrorType code =
                QX_GetDensities(densities.data(), withFilter ? &filter : nullptr, Index(input));
            ExpectResult(code, densities, "QX_GetDensities");
            if (code == QX_NoError && withFilter && (filter < 0 || filter >= QX_DENSITIES_SIZE)) {
                Fail("QX_GetDensities chose no filter");
            }
        } else {
            std::vector<float> density(1);
            ExpectResult(QX_GetDensity(input.Bit() ? nullptr : density.data(), Index(input)), density,
                         "QX_GetDensity");
        }
    }

    /// The paper, the state, and the handlers.
    void Host(std::uint8_t function) {
        Input& input = mInput;
        if (function == 12) {
            const std::vector<float> paper = Spectrum(input);
            Expect(QX_SetSubstrate(input.Byte() == 0xFF ? nullptr : paper.data()), "QX_SetSubstrate");
        } else if (function == 13) {
            Expect(QX_IsConnected(), "QX_IsConnected");
            Expect(QX_KeyPressed(), "QX_KeyPressed");
            // -1 is accepted as the answer when there is no count; anything lower is an error.
            if (QX_GetNumberOfAvailableSamples() < -1) {
                Fail("A negative sample count");
            }
        } else if (function == 14) {
            // All five reactions are possible here, including the one that throws.
            gOnError = static_cast<Reaction>(input.Byte() % 5);
            QX_RegisterErrorHandler(input.Bit() ? nullptr : OnError);
        } else if (function == 15) {
            QX_RegisterDeviceMessageHandler(input.Bit() ? nullptr : OnMessage);
        } else {
            // Modulo 4 leaves out Throw, so the progress callbacks do not send an exception
            // through a running measurement.
            gOnProgress = static_cast<Reaction>(input.Byte() % 4);
            QX_RegisterRecognitionCallback(input.Bit() ? nullptr : OnFloats, OnLongs);
        }
    }

    /// What the colorimeter sees: D65 at 0 to 800 cd/m² or lux, or darkness.
    void Light(Input& input) {
        if (mColorimeter == nullptr) {
            return;
        }
        // Byte 32 gives a scale of 1 and thus a luminance of 100; the largest byte gives about
        // 797.
        const double scale = input.Byte() / 32.0;
        const Colorimeter::Triple xyz{95.047 * scale, 100 * scale, 108.883 * scale};
        switch (input.Byte() % 4) {
        case 0:
            mColorimeter->ShowLcd(xyz);
            break;
        case 1:
            mColorimeter->ShowCrt(xyz);
            break;
        case 2:
            mColorimeter->ShowAmbient(xyz);
            break;
        default:
            mColorimeter->Cover();
            break;
        }
    }

    void Present(Input& input) {
        auto* instrument = AnySpectrophotometer();
        if (instrument == nullptr) {
            return;
        }
        const double level = input.Byte() / 255.0;
        switch (input.Byte() % 6) {
        case 0:
            instrument->Present(Scenes::WhiteTile());
            break;
        case 1:
            instrument->Present(Scenes::Patch(Scenes::Flat(level)));
            break;
        case 2:
            // Emission and ambient scenes reach four times the level that a reflecting patch can
            // have.
            instrument->Present(Scenes::Source(Scenes::Flat(4 * level)));
            break;
        case 3:
            instrument->Present(Scenes::AmbientLight(Scenes::Flat(4 * level)));
            break;
        case 4:
            // Strips have 0 to 29 patches, so an empty strip occurs too.
            instrument->Present(Scenes::Strip(Scenes::ChartPatches(input.Byte() % 30)));
            break;
        default:
            // The second spectrum is 200 times the first, and the last argument runs from 0 to 7.
            instrument->Present(
                Scenes::Flash(Scenes::Flat(level), Scenes::Flat(200 * level), input.Byte() % 8));
            break;
        }
    }

    void Disturb(Input& input) {
        auto* instrument = AnySpectrophotometer();
        if (instrument == nullptr) {
            return;
        }
        // The current state is not looked at first, so an instrument may be unplugged twice or
        // plugged in while it is connected.
        switch (input.Byte() % 4) {
        case 0:
            instrument->Unplug();
            break;
        case 1:
            instrument->PlugIn();
            break;
        case 2:
            instrument->ClearFaults();
            break;
        default:
            // The fault strikes after 0 to 63 skipped occasions and lasts for one to three, so it
            // can hit the middle of a later call.
            instrument->Inject({.fault = static_cast<Fault>(input.Byte() % 5),
                                .skip = input.Byte() % 64U,
                                .times = input.Byte() % 3U + 1});
            break;
        }
    }

    // Calls the two functions whose addresses the library hands out as option texts, with targets
    // both right and wrong. They are called without looking at a result; the test is that the
    // process survives and that later calls still keep their promises.
    void CallHostFunction(Input& input) {
        const auto address = [](const char* key) {
            // The addresses are decimal text. A text that does not begin with a number gives 0,
            // which is treated below as no function.
            return static_cast<std::uintptr_t>(std::strtoull(QX_GetOption(key), nullptr, 10));
        };
        const std::uintptr_t proxy = address(QX_KEY_PROXY_ADDRESS);
        if (proxy != 0) {
            // Remembers the address from the previous successful query. After answers P1 and then
            // P2, the stale one is P1; if the context has not changed, both are the same.
            mStaleProxy = mLastProxy;
            mLastProxy = proxy;
        }
        // The current object, a former one that may be gone by now, an address 8 bytes off, and
        // null or nearly null when there is no proxy.
        const std::uintptr_t targets[] = {proxy, mStaleProxy, proxy + 8, 0};
        void* target = reinterpret_cast<void*>(input.Pick(targets));
        const auto correct =
            reinterpret_cast<QX_SetCorrecturSpectrumFunction>(address(QX_KEY_SET_CORRECTUR_SPECTRUM));
        const auto replace =
            reinterpret_cast<QX_SetSpectrumVectorFunction>(address(QX_KEY_SET_SPECTRUM_VECTOR));
        const std::vector<float> spectrum = Spectrum(input);
        if (input.Bit()) {
            if (correct != nullptr) {
                correct(target, input.Bit(), input.Byte() == 0xFF ? nullptr : spectrum.data());
            }
        } else if (replace != nullptr) {
            // 0 to 3 pointers, all to the same spectrum, of which the last may be replaced by
            // null.
            std::vector<const float*> spectra(input.Byte() % 4, spectrum.data());
            if (!spectra.empty() && input.Byte() == 0xFF) {
                spectra.back() = nullptr;
            }
            // Lowering the count by 2 turns sizes 0 to 3 into -2 to 1. The count does not exceed
            // the number of pointers, so reading as many as announced stays inside the array.
            const std::int32_t count = static_cast<std::int32_t>(spectra.size()) - (input.Bit() ? 2 : 0);
            replace(target, spectra.empty() ? nullptr : spectra.data(), count);
        }
    }

    /// A spot leaves one sample, and the indices below the count, and only those, reach a sample.
    static void ExpectSamples() {
        // The handler is taken out for these checks: asking for the index at the count is meant to
        // fail, and a reaction that resets or measures would change the samples being counted. It
        // is put back at the end.
        const QX_ErrorHandler handler = QX_RegisterErrorHandler(nullptr);
        const std::string mode = QX_GetOption(QX_KEY_MEASUREMENT_MODE);
        const std::int32_t count = QX_GetNumberOfAvailableSamples();
        if (mode.starts_with("Single") && count != 1) {
            Fail("A spot measurement left other than one sample, in", mode.c_str());
        }
        std::vector<float> colour(QX_TRISTIMULUS_SIZE);
        // With one sample the indices are 0, 0 and 1. With none they are 0, -1 and 0; the -1 is
        // skipped and 0 has to be out of range.
        for (const std::int32_t index : {0, count - 1, count}) {
            // The inequality of the two conditions demands that out of range is reported exactly
            // at the count. Below it, other errors are accepted, since a sample may exist and
            // still not give a colour.
            if (index >= 0 &&
                (QX_GetTriStimulus(colour.data(), index) == QX_IndexOutOfRange) != (index == count)) {
                Fail("The sample count and the indices disagree, in", mode.c_str());
            }
        }
        QX_RegisterErrorHandler(handler);
    }

    Input& mInput;
    // The pointers below refer to instruments added to this bench. As a member it outlives the
    // destructor's body, so the final reset still finds the instruments.
    Simulator::Bench mBench;
    std::vector<Simulator::Spectrophotometer*> mSpectrophotometers;
    std::vector<Simulator::Bytes> mFactory;
    // Describes the first spectrophotometer, the one that the recovery check uses.
    bool mMonitorOnly = false;
    Colorimeter* mColorimeter = nullptr;
    Simulator::Bytes mColorimeterEeprom;
    std::uintptr_t mLastProxy = 0;
    std::uintptr_t mStaleProxy = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Input input(data, size);
    // Inputs share one process, so these are set back before the session is built. The error depth
    // needs no reset, because the handler undoes its own count.
    gOnError = Reaction::None;
    gOnProgress = Reaction::None;
    gHostGaveNonFinite = false;
    // Declared after the input it refers to, so its destructor, which resets the library, runs
    // while the input is still alive.
    Session session(input);
    session.Run();
    return 0;
}
