/*
 * Drives the text options of the C interface on a simulated spectrophotometer: what each model
 * offers, what is refused with which code and message, and how numbered conditions travel to the
 * driver and back as text. Most options act on the current mode, so tests choose a mode before
 * they set or read one. Two options hand out the addresses of functions and one that of a proxy,
 * through which a host changes corrections and samples directly. Refusals are checked for their
 * side effects too: options, samples and mode must stay as they were.
 */
#include <bit>
#include <cstdint>
#include <string>

#include "Support/SdkFixture.h"

namespace Testing {
namespace {

using Scenes::Flat;
using testing::Each;
using testing::FloatNear;

// Leaves the instrument to each test, because what the options allow depends on the model plugged
// in.
class OrvixOptions : public SdkFixture {
protected:
    Spectrophotometer& Plug(const Spectrophotometer::Model& model = {}) {
        return mBench.Add<Spectrophotometer>(model);
    }

    /// The function or proxy whose address the option gives.
    template <typename T>
    static T AddressOf(const char* key) {
        // The option holds the address as a decimal number in text. The bit_cast compiles only for
        // a type as wide as an address, and stoull throws if the text does not start with a
        // number.
        return std::bit_cast<T>(static_cast<std::uintptr_t>(std::stoull(Get(key))));
    }
};

TEST_F(OrvixOptions, ListTheModesOfEachModel) {
    const struct {
        Spectrophotometer::Model model;
        // Compared as a whole, so the order of the names and the separators count as well.
        std::string modes;
    } kModels[] = {
        {{}, "SingleEmission;SingleReflectance;ScanningReflectance;SingleAmbientLight;ScanningAmbientLight"},
        {{.ambientLight = false}, "SingleEmission;SingleReflectance;ScanningReflectance"},
        {{.monitorOnly = true, .ambientLight = false}, "SingleEmission"},
        {{.monitorOnly = true}, "SingleEmission;SingleAmbientLight;ScanningAmbientLight"},
    };
    for (const auto& [model, modes] : kModels) {
        SCOPED_TRACE(modes);
        Spectrophotometer& instrument = Plug(model);
        EXPECT_EQ(Get(QX_KEY_AVAILABLE_MODES), modes);
        // Lets the library go of the instrument before it is unplugged, so that the next model is
        // found alone and opened afresh.
        ResetLibrary();
        instrument.Unplug();
    }
}

TEST_F(OrvixOptions, RefuseWhatTheModelCannotDo) {
    Plug({.monitorOnly = true, .ambientLight = false});
    EXPECT_EQ(QX_SetOption(QX_KEY_MEASUREMENT_MODE, QX_MODE_REFLECTANCE_SCAN), QX_ModeNotSupported);
    EXPECT_EQ(LastError(),
              "the connected device is a qx-monitor and doesn't support reflectance measurements !");
    EXPECT_EQ(QX_SetOption(QX_KEY_MEASUREMENT_MODE, QX_MODE_AMBIENT_LIGHT), QX_ModeNotSupported);
    EXPECT_EQ(LastError(), "the connected device doesn't support ambient-light measurements !");
    // The count itself is fine, but a counted scan needs the reflectance scanning mode, which this
    // model lacks. The code is therefore not the one that selecting the mode gives.
    EXPECT_EQ(QX_TriggerCountedScan(5), QX_InvalidArgument);
    EXPECT_THAT(LastError(), testing::StartsWith("No such mode (RemissionScanHandle)"));
    // None of the three refusals moved the instrument out of its starting mode.
    EXPECT_EQ(Get(QX_KEY_MEASUREMENT_MODE), QX_MODE_EMISSION);
}

TEST_F(OrvixOptions, RefuseCountsThatDoNotFit) {
    Plug();
    // INT32_MIN is the edge of the negative range, and has no positive counterpart in 32 bits.
    for (const std::int32_t count : {0, -5, INT32_MIN}) {
        EXPECT_EQ(QX_TriggerCountedScan(count), QX_InvalidArgument) << count;
        EXPECT_EQ(LastError(), "count must be > 0 !!");
    }
    // The first count above the limit.
    EXPECT_EQ(QX_TriggerCountedScan(QX_MAX_SCAN_READINGS + 1), QX_InvalidArgument);
}

TEST_F(OrvixOptions, SwitchRecognitionForEachScanModeOnItsOwn) {
    Plug();
    // The full model starts in single reflectance, where there is nothing to recognise.
    EXPECT_EQ(QX_SetOption(QX_KEY_RECOGNITION, "no"), QX_ModeNotSupported);
    EXPECT_EQ(LastError(), "recoginition only supported in reflectance-scan mode");
    // Outside the scanning modes the option reads as empty text, not as "no".
    EXPECT_EQ(Get(QX_KEY_RECOGNITION), "");

    Set(QX_KEY_MEASUREMENT_MODE, QX_MODE_REFLECTANCE_SCAN);
    EXPECT_EQ(Get(QX_KEY_RECOGNITION), "no");
    Set(QX_KEY_RECOGNITION, "yes");
    EXPECT_EQ(Get(QX_KEY_RECOGNITION), "yes");
    Set(QX_KEY_MEASUREMENT_MODE, QX_MODE_AMBIENT_LIGHT_SCAN);
    // Switching it on for reflectance scans has not touched the ambient-light scans.
    EXPECT_EQ(Get(QX_KEY_RECOGNITION), "no");
    Set(QX_KEY_MEASUREMENT_MODE, QX_MODE_REFLECTANCE_SCAN);
    EXPECT_EQ(Get(QX_KEY_RECOGNITION), "yes");
    // Only the exact "yes" switches recognition on. Any other spelling is accepted, and here
    // switches it off.
    Set(QX_KEY_RECOGNITION, "Yes");
    EXPECT_EQ(Get(QX_KEY_RECOGNITION), "no");
    // Switched on again so that the reset has something to undo.
    Set(QX_KEY_RECOGNITION, "yes");
    Set(QX_KEY_MEASUREMENT_MODE, "Reset");
    EXPECT_EQ(Get(QX_KEY_RECOGNITION), "no");
}

TEST_F(OrvixOptions, PassNumberedConditionsToTheDriverAsTheirTextSays) {
    Plug();
    // The text alone decides the type: a point makes a float, a plain integer a long, and a blank
    // a vector, which reads back with a blank after each number. Thus "2010" takes " 3" as a
    // vector of one and returns "3 ".
    const struct {
        const char* key;
        const char* value;
        const char* readBack;
    } kConditions[] = {
        {"2009", "0.05", "0.05"},      // a float
        {"2009", "1.", "1.0"},         // which reads back with its point
        {"2009", "+1.5e3", "1500.0"},  //
        {"2009", "1000000.0", "1.0e+06"},
        {"2010", "3", "3"},        // a long
        {"2010", " 3", "3 "},      // a blank makes a vector
        {"2010", "\t-3\n", "-3"},  // other white space around a number does not
        {"7014", "1 2.5  3 ", "1.0 2.5 3.0 "},
    };
    for (const auto& condition : kConditions) {
        Set(condition.key, condition.value);
        EXPECT_EQ(Get(condition.key), condition.readBack)
            << condition.key << " = '" << condition.value << "'";
    }

    // Anything else is refused, and changes nothing.
    for (const char* value :
         {"abc", "1.5abc", "1,5", "1e30", "0x10", "1.5.", "3 x", "3\t4", "   ", "3.5e38"}) {
        // Each value breaks the rule in its own way: "1,5" has a comma for a point, "3\t4" a tab
        // where a blank is needed, "   " no number at all, and "3.5e38" lies above the largest
        // float, about 3.4e38.
        EXPECT_EQ(QX_SetOption("2010", value), QX_InvalidArgument) << value;
        EXPECT_EQ(LastError(), "condition 2010 takes a number or numbers separated by blanks, not \"" +
                                   std::string(value) + '"');
        // The last value that the table above set for this condition.
        EXPECT_EQ(Get("2010"), "-3");
    }

    // These ids are numbers like the conditions above, but are refused whatever the value.
    for (const char* reprogramming : {"20000", "20003"}) {
        EXPECT_EQ(QX_SetOption(reprogramming, "1"), QX_OperationFailed);
        EXPECT_THAT(LastError(), testing::StartsWith(std::string("invalid property id ") + reprogramming));
    }
    // Neither is this a condition, but text.
    Set("70000", "1");
    Set("Colour of the cat", "grey");
    // Setting an unknown key succeeds, while reading it gives empty text and an error.
    EXPECT_EQ(QX_GetOption("Colour of the cat"), std::string());
    EXPECT_EQ(LastError(), "Unknown argument Colour of the cat");
}

// Takes each condition through a full circle: measure, read the condition as text, set that text,
// then read and measure again. Both the text and the spectrum must come out the same, which shows
// that the text keeps the value's type and enough of its digits.
TEST_F(OrvixOptions, EveryNumericConditionReadsBackAsTextThatSetsItAgain) {
    // One factor for each band, written as the driver writes a vector, with a blank after every
    // number.
    const std::string doubling = [] {
        std::string text;
        for (int band = 0; band < QX_SPECTRUM_SIZE; ++band) {
            text += "2.0 ";
        }
        return text;
    }();
    // The scenes are named because the table holds references to them, which must stay valid while
    // it is used.
    const Scenes::Scene patch = Scenes::Patch(Flat(0.5));
    const Scenes::Scene light = Scenes::Source(Flat(1));
    const Scenes::Scene ambient = Scenes::AmbientLight(Flat(1));
    const struct {
        const char* mode;
        const Scenes::Scene& scene;
        const char* key;
        /// Set before calibrating: a whole real, or a correction, which no mode has of itself.
        std::string setFirst;
    } kConditions[] = {
        // The mode's measure parameters and conditions, in every mode.
        {QX_MODE_REFLECTANCE, patch, "2000", ""},
        {QX_MODE_REFLECTANCE, patch, "2001", ""},
        {QX_MODE_REFLECTANCE, patch, "2001", "1.0"},
        {QX_MODE_REFLECTANCE, patch, "2002", ""},
        {QX_MODE_REFLECTANCE, patch, "2003", ""},
        {QX_MODE_REFLECTANCE, patch, "2008", ""},
        {QX_MODE_REFLECTANCE, patch, "2009", ""},
        {QX_MODE_REFLECTANCE, patch, "2010", ""},
        {QX_MODE_REFLECTANCE, patch, "2011", ""},
        {QX_MODE_REFLECTANCE, patch, "2014", ""},
        {QX_MODE_REFLECTANCE, patch, "2015", ""},
        {QX_MODE_REFLECTANCE, patch, "7014", doubling},
        {QX_MODE_REFLECTANCE_SCAN, patch, "2009", ""},
        {QX_MODE_REFLECTANCE_SCAN, patch, "2010", ""},
        {QX_MODE_REFLECTANCE_SCAN, patch, "7014", doubling},
        {QX_MODE_EMISSION, light, "2001", ""},
        {QX_MODE_EMISSION, light, "2002", ""},
        {QX_MODE_EMISSION, light, "2009", ""},
        {QX_MODE_EMISSION, light, "2009", "1.0"},
        {QX_MODE_EMISSION, light, "2010", ""},
        {QX_MODE_EMISSION, light, "2011", ""},
        {QX_MODE_AMBIENT_LIGHT, ambient, "2009", ""},
        {QX_MODE_AMBIENT_LIGHT, ambient, "2009", "2.0"},
        {QX_MODE_AMBIENT_LIGHT, ambient, "2010", ""},
        {QX_MODE_AMBIENT_LIGHT_SCAN, ambient, "2009", ""},
        {QX_MODE_AMBIENT_LIGHT_SCAN, ambient, "2010", ""},
        // The usage log, which each measurement writes into the instrument.
        {QX_MODE_REFLECTANCE, patch, "10000", ""},
        {QX_MODE_REFLECTANCE, patch, "10001", ""},
        {QX_MODE_REFLECTANCE, patch, "10002", ""},
        {QX_MODE_REFLECTANCE, patch, "10003", ""},
        {QX_MODE_REFLECTANCE, patch, "10004", ""},
        {QX_MODE_REFLECTANCE, patch, "10005", ""},
        {QX_MODE_REFLECTANCE, patch, "10010", ""},
        {QX_MODE_REFLECTANCE, patch, "10011", ""},
        {QX_MODE_REFLECTANCE, patch, "10012", ""},
        {QX_MODE_REFLECTANCE, patch, "10013", ""},
        {QX_MODE_REFLECTANCE, patch, "10020", ""},
        {QX_MODE_REFLECTANCE, patch, "10021", ""},
    };
    Spectrophotometer& instrument = Plug();
    for (const auto& [mode, scene, key, setFirst] : kConditions) {
        SCOPED_TRACE(std::string(mode) + " " + key + " = '" + setFirst.substr(0, 8) + "'");
        Set(QX_KEY_MEASUREMENT_MODE, mode);
        // An empty text leaves the condition as the mode has it.
        if (!setFirst.empty()) {
            Set(key, setFirst.c_str());
        }
        Calibrate(instrument, mode);
        Measure(instrument, scene);
        // The reference for the second measurement, taken before the condition is written back.
        const Floats measured = SpectrumOf();

        const std::string text = Get(key);
        // Empty text is what a failed read gives, and setting it again would prove nothing.
        EXPECT_NE(text, "");
        Set(key, text.c_str());
        EXPECT_EQ(Get(key), text);
        // Nothing but the rewritten condition differs from the first measurement, since the scene
        // is still in place.
        Measure();
        EXPECT_THAT(SpectrumOf(), Near(measured, 1e-5f));
        // Conditions would otherwise carry over into the next row, which relies on the defaults of
        // its mode.
        ResetLibrary();
    }
}

TEST_F(OrvixOptions, ReadTheInstrumentsOwnDataWithoutChangingTheMode) {
    Plug({.serialNumber = 4711, .uvFilter = true});
    // Not the starting mode, so a read that switched modes and failed to switch back would show.
    Set(QX_KEY_MEASUREMENT_MODE, QX_MODE_EMISSION);
    EXPECT_EQ(Get(QX_KEY_SERIAL_NUMBER), "4711");
    EXPECT_EQ(Get(QX_KEY_PHYSICAL_FILTER), "2");
    // The physical filter refuses to be set, whereas the serial number below accepts the call and
    // keeps its value.
    EXPECT_EQ(QX_SetOption(QX_KEY_PHYSICAL_FILTER, "1"), QX_InvalidArgument);
    EXPECT_EQ(Get(QX_KEY_MEASUREMENT_MODE), QX_MODE_EMISSION);
    Set(QX_KEY_SERIAL_NUMBER, "1");
    EXPECT_EQ(Get(QX_KEY_SERIAL_NUMBER), "4711");
}

TEST_F(OrvixOptions, ReportTheIndexOfAMissingSampleAsUnsigned) {
    Spectrophotometer& instrument = Plug();
    Calibrate(instrument);
    // Filled with a value that no result here has, so it shows whether a failed call overwrites
    // it.
    Floats spectrum(QX_SPECTRUM_SIZE, 7.0f);
    // With no samples -1 is reported as index 0. With one sample it names that sample, as the
    // comparison below shows.
    EXPECT_EQ(QX_GetSpectrum(spectrum.data(), -1), QX_IndexOutOfRange);
    EXPECT_EQ(LastError(), "index 0 out of range");
    Measure(instrument, Scenes::Patch(Flat(0.5)));
    EXPECT_EQ(SpectrumOf(-1), SpectrumOf(0));
    EXPECT_EQ(QX_GetSpectrum(spectrum.data(), -2), QX_IndexOutOfRange);
    // -2 read as an unsigned 32-bit number is 2^32 - 2.
    EXPECT_EQ(LastError(), "index 4294967294 out of range");
    EXPECT_THAT(spectrum, Each(QX_INVALID_VALUE));
    // Sample 0 exists, so the null pointer is what these two calls are refused for.
    EXPECT_EQ(QX_GetSpectrum(nullptr, 0), QX_InvalidArgument);
    EXPECT_EQ(QX_GetTriStimulus(nullptr, 0), QX_InvalidArgument);
}

TEST_F(OrvixOptions, RememberTheFilterThatTheAutomaticChoiceTookLast) {
    Spectrophotometer& instrument = Plug();
    Calibrate(instrument);
    // Cyan ink absorbs red, which only the cyan filter passes.
    Measure(instrument, Scenes::Patch(Scenes::Printed(1, 0, 0)));
    // The measurement chooses no filter; the choice is made when densities are asked for.
    EXPECT_EQ(QX_GetDeviceInfo(QX_KEY_DENSITY_FILTER_MODE), std::string("not set"));

    Floats densities(QX_DENSITIES_SIZE);
    std::int32_t chosen = -1;
    ASSERT_EQ(QX_GetDensities(densities.data(), &chosen, 0), QX_NoError);
    EXPECT_EQ(chosen, 0);
    EXPECT_EQ(QX_GetDeviceInfo(QX_KEY_DENSITY_FILTER_MODE), std::string("Cyan"));
    // The option keeps the mode that was set, while the device information gives the filter that
    // was taken.
    EXPECT_EQ(Get(QX_KEY_DENSITY_FILTER_MODE), "Auto");

    // Another filter mode still says which filter would be chosen, and leaves the record to a single density.
    Set(QX_KEY_DENSITY_FILTER_MODE, "Magenta");
    // Cleared so that the 0 below must come from the second call.
    chosen = -1;
    ASSERT_EQ(QX_GetDensities(densities.data(), &chosen, 0), QX_NoError);
    EXPECT_EQ(chosen, 0);
    // Asking for the set under a fixed filter names the filter but leaves the record alone.
    EXPECT_EQ(Get(QX_KEY_LAST_AUTO_DENSITY_FILTER), "Cyan");
    float magenta = 0;
    ASSERT_EQ(QX_GetDensity(&magenta, 0), QX_NoError);
    EXPECT_FLOAT_EQ(magenta, densities[1]);
    // The single density did not choose automatically, so it wipes the record.
    EXPECT_EQ(Get(QX_KEY_LAST_AUTO_DENSITY_FILTER), "not set");
}

// The functions that a host calls by their addresses.

TEST_F(OrvixOptions, TheCorrectionScalesTheModesLaterReflectances) {
    Spectrophotometer& instrument = Plug();
    Calibrate(instrument);
    const auto setCorrection = AddressOf<QX_SetCorrecturSpectrumFunction>(QX_KEY_SET_CORRECTUR_SPECTRUM);
    void* const proxy = AddressOf<void*>(QX_KEY_PROXY_ADDRESS);
    // The proxy keeps its address between reads, so a host may hold on to it.
    EXPECT_EQ(Get(QX_KEY_PROXY_ADDRESS), Get(QX_KEY_PROXY_ADDRESS));

    const Floats doubling(QX_SPECTRUM_SIZE, 2.0f);
    // Applies to measurements that follow: a reflectance of 0.3 reads as 0.3 * 2 = 0.6.
    setCorrection(proxy, true, doubling.data());
    Measure(instrument, Scenes::Patch(Flat(0.3)));
    EXPECT_THAT(SpectrumOf(), Each(FloatNear(0.6f, 0.01f)));

    // What it cannot read, it leaves alone.
    setCorrection(proxy, true, nullptr);
    // A false flag would switch the correction off if the proxy were accepted, so the 0.6 below
    // shows that neither the null nor the foreign address was.
    setCorrection(nullptr, false, nullptr);
    // A valid address of an object that is no proxy.
    setCorrection(&instrument, false, nullptr);
    Measure();
    EXPECT_THAT(SpectrumOf(), Each(FloatNear(0.6f, 0.01f)));

    // Switching off needs no spectrum, so the null pointer is fine here, and the plain 0.3 comes
    // back.
    setCorrection(proxy, false, nullptr);
    Measure();
    EXPECT_THAT(SpectrumOf(), Each(FloatNear(0.3f, 0.005f)));
}

TEST_F(OrvixOptions, TheHostsSpectraReplaceOnlyMeasuredSamplesOfALiveProxy) {
    Spectrophotometer& instrument = Plug();
    Calibrate(instrument);
    const auto setSpectra = AddressOf<QX_SetSpectrumVectorFunction>(QX_KEY_SET_SPECTRUM_VECTOR);
    void* const proxy = AddressOf<void*>(QX_KEY_PROXY_ADDRESS);
    const Floats first(QX_SPECTRUM_SIZE, 0.1f);
    const Floats second(QX_SPECTRUM_SIZE, 0.2f);
    Floats third(QX_SPECTRUM_SIZE, 0.3f);
    // Makes the last band differ, so a copy that stops short or repeats a value is noticed.
    third[35] = 0.9f;
    const float* spectra[] = {first.data(), second.data(), third.data()};

    // Nothing has been measured, so there are no samples to replace.
    setSpectra(proxy, spectra, 3);
    EXPECT_EQ(QX_GetNumberOfAvailableSamples(), 0);

    Measure(instrument, Scenes::Patch(Flat(0.5)));
    // The null entry comes second. The good first one must not be taken either, so the list counts
    // as a whole.
    const float* spoilt[] = {first.data(), nullptr};
    setSpectra(proxy, spoilt, 2);
    setSpectra(proxy, nullptr, 2);
    // A negative count is ignored, even with good spectra.
    setSpectra(proxy, spectra, -1);
    EXPECT_EQ(QX_GetNumberOfAvailableSamples(), 1);

    setSpectra(proxy, spectra, 3);
    // The new count need not match the old one: one measured sample becomes three.
    EXPECT_EQ(QX_GetNumberOfAvailableSamples(), 3);
    EXPECT_EQ(SpectrumOf(2), third);
    // A count of 0 is valid even with a null list, and empties the samples.
    setSpectra(proxy, nullptr, 0);
    EXPECT_EQ(QX_GetNumberOfAvailableSamples(), 0);

    // Once its context is gone, the address names nothing.
    ResetLibrary();
    // The host still holds the old address after its context is gone. The call has to recognise
    // that and do nothing, not follow the pointer.
    setSpectra(proxy, spectra, 0);
    EXPECT_EQ(QX_GetNumberOfAvailableSamples(), 0);
}

}  // namespace
}  // namespace Testing
