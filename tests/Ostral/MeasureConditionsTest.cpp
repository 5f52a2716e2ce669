/*
 * Checks how sets of measure conditions take values as text, turn them into numbers, print them
 * again and compare. Two helpers build a set with a single change, and a table of keys and their
 * texts drives the broad tests. Others follow what sets share: a user light held by several
 * copies, and a process-wide default that has to be put back after use. The last test ends a child
 * process to see that shared values can still be read from an exit handler.
 */
#include <cstdlib>

#include <gmock/gmock.h>

#include "Ostral/CVMeasureConditions.h"
#include "Ostral/CVSpectrum.h"
#include "Ostral/Internals/Conditions/MeasureConditionTranslator.h"
#include "Ostral/OstralException.h"
#include "Support/Expect.h"
#include "Utilities/Tools/StringTokenizer.h"

namespace Corvane::Ostral {
namespace {

using Internals::CVIllumination;
using testing::ElementsAre;
using testing::IsEmpty;
using testing::StartsWith;
using Utilities::Exceptions::InvalidArgumentException;
using Utilities::Exceptions::NullPointerException;
using Utilities::Exceptions::OutOfRangeException;
using Utilities::Tools::Tokenize;
using Translator = Internals::MeasureConditionTranslator;

// Starts from a fresh set, so everything but this key keeps its initial value. A refused value
// leaves as an exception, which the refusal tests rely on.
CVMeasureConditions With(std::string_view key, std::string_view value) {
    CVMeasureConditions conditions;
    conditions.SetMeasureCondition(key, value);
    return conditions;
}

// The light is a spectrum with conditions of its own, so passing a lit set as the second argument
// nests one light in another.
CVMeasureConditions LitBy(float level, const CVMeasureConditions& conditionsOfLight = {}) {
    CVMeasureConditions conditions;
    conditions.SetUserdefinedIllumination(CVSpectrum(std::vector(36, level), conditionsOfLight));
    return conditions;
}

// The getter is a template argument so that each instance is a plain function, which fits the
// pointer in CheckedKey.
template <auto Get>
int NumberOf(const CVMeasureConditions& conditions) {
    return static_cast<int>((conditions.*Get)());
}

int IlluminationNumber(const CVMeasureConditions& conditions) {
    return conditions.GetIllumination().GetIlluminationType();
}

struct CheckedKey {
    const char* key;
    const char* initial;
    const char* complaint;
    int (*number)(const CVMeasureConditions&);
    // Number of the first word in texts; each later word counts one up. With -1, "Undefined
    // TwoDegree TenDegree" stands for -1, 0 and 1.
    int firstNumber;
    const char* texts;  // in the order of their numbers, with "-" for a number that has none
};

// A word's position gives its expected number, so adding or removing one shifts all that follow.
// In the filter row, which starts at 0, LastSelectable is 5, the dashes hold 6 to 9, and Custom is
// 10.
const CheckedKey kCheckedKeys[] = {
    {"Colorimetric.Illumination", "D65", " is not a valid illuminationtype", IlluminationNumber, -1,
     "Undefined A B C D75 D65 D55 D50 - F2 F7 F11 F12 Userdefined Emission"},
    {"Colorimetric.Observer", "TwoDegree", " is not a valid observertype",
     NumberOf<&CVMeasureConditions::GetObserver>, -1, "Undefined TwoDegree TenDegree"},
    {"Colorimetric.WhiteBase", "Automatic", " is not a valid whitespacetype",
     NumberOf<&CVMeasureConditions::GetWhiteBase>, -1, "Undefined Absolute Paper Automatic"},
    {"Colorimetric.DensityStandard", "DIN", " is not a valid density standard type",
     NumberOf<&CVMeasureConditions::GetDensityStandard>, -1,
     "Undefined DIN DINNB ANSIA ANSIE ANSII ANSIT SPI User"},
    {"Colorimetric.DensityFilterMode", "Auto", " is not a valid density filter mode",
     NumberOf<&CVMeasureConditions::GetDensityFilterMode>, -1,
     "Undefined Black Cyan Magenta Yellow Max Auto"},
    {"Physical.Filter", "No", " is not a valid physical filter",
     NumberOf<&CVMeasureConditions::GetPhysicalFilter>, 0,
     "Undefined No Polarizer D65 UVCut LastSelectable - - - - Custom CalibrationCheck ND0"},
    {"ColorSpaceDescription.Type", "CIELab", " is not a valid color space",
     NumberOf<&CVMeasureConditions::GetColorSpace>, 0,
     "CIELab CIELCh CIELuv CIELChuv CIEuvY1960 CIEuvY1976 CIEXYZ CIExyY HunterLab RxRyRz LABcv LCHcv RGB "
     "CMYK Undefined"},
    {"ColorSpaceDescription.DeltaEFormula", "CIELab", " is not a valid delta E formula",
     NumberOf<&CVMeasureConditions::GetDeltaEFormula>, 0, "CIELab CIELuv LABcv FMCII CMC 94 2000 Undefined"},
    {"ColorSpaceDescription.AbsoluteOrDeltaVector", "AbsoluteVector",
     " is not valid for absolute or relative vectors", NumberOf<&CVMeasureConditions::GetVectorKind>, 0,
     "AbsoluteVector DeltaVector Undefined"},
};

TEST(MeasureConditions, EveryTextSelectsItsValueReadsBackAndCountsInEquality) {
    for (const CheckedKey& row : kCheckedKeys) {
        EXPECT_EQ(CVMeasureConditions().GetMeasureCondition(row.key), row.initial);
        int number = row.firstNumber;
        for (const std::string& text : Tokenize(row.texts, " ")) {
            SCOPED_TRACE(row.key + (" = " + text));
            if (text != "-") {
                const CVMeasureConditions conditions = With(row.key, text);
                EXPECT_EQ(row.number(conditions), number);
                EXPECT_EQ(conditions.GetMeasureCondition(row.key), text);
                // A condition left out of the comparison would fail here for every text but the
                // initial one.
                EXPECT_EQ(conditions == CVMeasureConditions(), text == row.initial);
            }
            ++number;
        }
    }
}

TEST(MeasureConditions, ANearMissIsRefusedAndChangesNothing) {
    for (const CheckedKey& row : kCheckedKeys) {
        for (const std::string text : {"", "undefined", " Undefined", "Undefined ", "Undefine"}) {
            // Begins with a user light, which choosing another illumination drops. A set that let
            // go of it before checking the text would show in the comparison below.
            CVMeasureConditions conditions = LitBy(1.0f);
            EXPECT_FAILURE(conditions.SetMeasureCondition(row.key, text), OstralException,
                           text + row.complaint);
            EXPECT_EQ(conditions, LitBy(1.0f));
        }
    }
}

TEST(MeasureConditions, ARefusalIsTracedFromTheTranslatorUpward) {
    try {
        With(agWhiteBaseKey, "paper");
        FAIL();
    } catch (const RuntimeException& error) {
        // The innermost entry comes first, and ElementsAre also fails on a missing or additional
        // entry.
        EXPECT_THAT(error.GetStackTrace(),
                    ElementsAre(StartsWith("MeasureConditionTranslator::GetWhiteBase(): "),
                                StartsWith("MeasureConditionTranslator::GetWhiteBase(): "),
                                StartsWith("CVMeasureConditions::SetMeasureCondition(): ")));
    }
}

TEST(MeasureConditions, AValueWithoutATextPrintsAsUndefined) {
    EXPECT_EQ(Translator::ToString(CVIllumination(IlluminationDS1)), "Undefined");
    // By the table above, observers end at 1, density standards begin at -1, and 7 lies in the gap
    // between the filters 5 and 10. Printing such numbers does not throw.
    EXPECT_EQ(Translator::ToString(CVObserverTYPE{2}), "Undefined");
    EXPECT_EQ(Translator::ToString(CVDensityStdTYPE{-2}), "Undefined");
    EXPECT_EQ(Translator::ToString(CVPhysicalFilterTYPE{7}), "Undefined");
}

// "F2" is a fixed text with its own type and lamp 0, while "F02" is read as a letter and a number
// and becomes IlluminationFxx with lamp 2. Both print as "F2", so a printed text need not lead
// back to the same type.
TEST(MeasureConditions, ReadsLampNumbersAndDaylightTemperatures) {
    const struct {
        const char* text;
        CVIlluminationTYPE type;
        int lamp;
        int kelvins;
        const char* printed;
    } cases[] = {
        {"F1", IlluminationFxx, 1, 0, "F1"},
        {"F2", IlluminationF2, 0, 0, "F2"},
        {"F02", IlluminationFxx, 2, 0, "F2"},
        {"F 3x", IlluminationFxx, 3, 0, "F3"},
        {"Dxx, Temperature:2000", IlluminationDxx, 0, 2000, "Dxx, Temperature:2000"},
        {"Daylight of about 32767 K", IlluminationDxx, 0, 32767, "Dxx, Temperature:32767"},
    };
    for (const auto& [text, type, lamp, kelvins, printed] : cases) {
        const CVIllumination illumination = Translator::GetIllumination(text);
        EXPECT_EQ(illumination.GetIlluminationType(), type) << text;
        EXPECT_EQ(illumination.GetFluorescence(), lamp) << text;
        EXPECT_EQ(illumination.GetColorTemperature(), kelvins) << text;
        EXPECT_EQ(Translator::ToString(illumination), printed);
    }
}

TEST(MeasureConditions, RefusesLampsAndDaylightsThatDoNotExist) {
    // These numbers can be read but are out of range. F258 would pass as lamp 2 if it were cut to
    // eight bits before the check, since 258 - 256 = 2.
    for (const std::string text : {"F0", "F13", "F258", "Dxx, Temperature:0", "Dxx, Temperature:1999",
                                   "Dxx, Temperature:32768", "Dxx, Temperature:40000"}) {
        EXPECT_FAILURE(With(agIlluminationKey, text), OstralException,
                       text + " is not a valid illuminationtype");
    }
    // Here reading the number itself fails, hence the other exception class. 65538 and 72036 do
    // not fit in 16 bits and would wrap to the acceptable values 2 and 6500.
    for (const char* text : {"F", "F-1", "F65538", "Dxx, Temperature:", "Dxx, Temperature:72036"}) {
        EXPECT_THROW(With(agIlluminationKey, text), InvalidArgumentException) << text;
    }
    // The text is shorter than the 17 characters before the number in "Dxx, Temperature:2000", and
    // the message is the standard library's for a substring that starts past the end.
    EXPECT_FAILURE(With(agIlluminationKey, "D93"), OutOfRangeException, "basic_string::substr");
}

TEST(MeasureConditions, TheGridIsFixedAndTheSpectrumTypeIsFreeText) {
    // Writing to these keys raises no error and has no effect. The first pair names its type
    // because the loop deduces the list's element type from it.
    for (const auto& [key, text] : {std::pair{"Physical.NumberOfDataPointsSpectrum", "36"},
                                    {"Physical.WavelengthSpectrumMin", "380nm"},
                                    {"Physical.WavelengthSpectrumMax", "730nm"}}) {
        EXPECT_EQ(With(key, "400").GetMeasureCondition(key), text);
    }
    EXPECT_EQ(With("Physical.SpectrumType", "Moonlight").GetMeasureCondition(agSpectrumTypeKey), "Moonlight");
    EXPECT_NE(With(agSpectrumTypeKey, "Emission"), CVMeasureConditions());
    EXPECT_EQ(With(agSpectrumTypeKey, "Remission"), CVMeasureConditions());
}

TEST(MeasureConditions, CustomKeysWorkOnlyWhileEnabledAndBelongToOneSet) {
    CVMeasureConditions conditions;
    EXPECT_FAILURE(conditions.SetMeasureCondition("Ink", "wet"), OstralException,
                   "Modification not supported for key: Ink");

    // One call is enough because conditions are applied in key order, and "CustomCondition" sorts
    // before "Ink".
    conditions.SetMeasureConditions({{"CustomCondition", "Enable"}, {"Ink", "wet"}});
    CVMeasureConditions copy = conditions;
    EXPECT_EQ(copy, CVMeasureConditions());
    EXPECT_EQ(copy.GetMeasureCondition("CustomCondition"), "Enable");
    EXPECT_EQ(copy.GetMeasureCondition("Paper"), "Undefined");

    // The lower-case word does not match, so it turns custom keys off, in the copy alone.
    copy.SetMeasureCondition("CustomCondition", "enable");
    EXPECT_EQ(copy.GetMeasureCondition("CustomCondition"), "Undefined");
    EXPECT_EQ(copy.GetMeasureCondition("Ink"), "Undefined");
    EXPECT_THROW(copy.SetMeasureCondition("Ink", "dry"), OstralException);
    EXPECT_EQ(conditions.GetMeasureCondition("Ink"), "wet");

    // The old value returns, so switching off hides the entries without erasing them, and the
    // refused "dry" left no trace.
    copy.SetMeasureCondition("CustomCondition", "Enable");
    EXPECT_EQ(copy.GetMeasureCondition("Ink"), "wet");
}

TEST(MeasureConditions, SeveralAreAppliedInKeyOrderUpToARefusal) {
    CVMeasureConditions conditions;
    // Sorted by key, the observer is set first, then Ink is refused because custom keys are off,
    // and the filter is not reached. What was applied before the refusal stays.
    EXPECT_THROW(conditions.SetMeasureConditions(
                     {{"Physical.Filter", "UVCut"}, {"Ink", "wet"}, {"Colorimetric.Observer", "TenDegree"}}),
                 OstralException);
    EXPECT_EQ(conditions, With(agObserverKey, "TenDegree"));
}

TEST(MeasureConditions, TheDefaultSetLeavesNewSetsAlone) {
    // The default set is shared by the whole process, so the test puts the observer back at its
    // end.
    CVMeasureConditions::SetDefaultMeasureCondition(agObserverKey, "TenDegree");
    EXPECT_EQ(CVMeasureConditions::GetDefaultMeasureConditions().GetObserver(), ObserverTenDegree);
    EXPECT_EQ(CVMeasureConditions().GetObserver(), ObserverTwoDegree);
    CVMeasureConditions::SetDefaultMeasureCondition(agObserverKey, "TwoDegree");
}

TEST(MeasureConditions, AUserLightIsSharedByCopiesUntilAnotherIlluminationIsChosen) {
    const CVMeasureConditions lit = LitBy(2.0f);
    CVMeasureConditions copy = lit;
    copy.SetMeasureCondition(agIlluminationKey, "Userdefined");
    copy.SetMeasureCondition(agSpectrumTypeKey, "Flash");
    // Compares addresses, since equal values would not show that both sets hold the same light.
    EXPECT_EQ(&copy.GetUserdefinedIllumination(), &lit.GetUserdefinedIllumination());

    copy.SetMeasureCondition(agIlluminationKey, "D50");
    EXPECT_THROW(copy.GetUserdefinedIllumination(), NullPointerException);
    EXPECT_EQ(copy.GetMeasureCondition(agSpectrumTypeKey), "Flash");

    // LitBy makes a new light each time, so equality goes by the light's content and not its
    // address.
    EXPECT_EQ(lit, LitBy(2.0f));
    EXPECT_NE(lit, LitBy(3.0f));
    EXPECT_NE(lit, With(agIlluminationKey, "Userdefined"));
}

TEST(MeasureConditions, CanBeSetFromTheirOwnParts) {
    const CVMeasureConditions inner = LitBy(5.0f, With(agObserverKey, "TenDegree"));
    CVMeasureConditions conditions = LitBy(2.0f, inner);

    conditions.SetIllumination(conditions.GetIllumination());
    conditions.SetUserdefinedIllumination(conditions.GetUserdefinedIllumination());
    EXPECT_EQ(conditions, LitBy(2.0f, inner));

    // The right side belongs to the light that the left side holds, and the assignment replaces
    // that light. The new value must be taken before the old light is released.
    conditions = conditions.GetUserdefinedIllumination().GetMeasureConditions();
    EXPECT_EQ(conditions, inner);

    CVSpectrum spectrum(std::vector(36, 1.0f), LitBy(2.0f, inner));
    spectrum = spectrum.GetMeasureConditions().GetUserdefinedIllumination();
    EXPECT_EQ(spectrum, CVSpectrum(std::vector(36, 2.0f), inner));
}

TEST(SupportedValues, ListsWhatIsOfferedForAKey) {
    // Commas separate the names because some, such as "delta L*", contain a blank. A list can
    // offer less than the setter accepts: ANSIE and ANSII are missing here.
    const std::pair<const char*, const char*> cases[] = {
        {"Colorimetric.Illumination", "A,B,C,D50,D55,D65,D75,Dxx,F,Userdefined,Emission"},
        {"Colorimetric.DensityStandard", "DIN,DINNB,ANSIA,ANSIT,SPI,User"},
        {"Physical.Filter", "No,Polarizer,UVCut,D65,Custom,CalibrationCheck,ND0"},
        {"Physical.WavelengthSpectrumMax", "730nm"},
        {"ColorSpaceDescription.CIELCh", "L*,C*,h*,delta L*,delta C*,delta H*"},
    };
    for (const auto& [key, values] : cases) {
        EXPECT_EQ(CVMeasureConditions::GetSupportedValues(key), Tokenize(values, ","));
    }
    EXPECT_THAT(CVMeasureConditions::GetSupportedValues("physical.filter"), IsEmpty());
}

TEST(SupportedValues, NamesTheComponentsOfAVector) {
    // Components count from 0 and the limit depends on the color space: 3 is K in CMYK but has no
    // name in CIELab. An index outside the space gives an empty name.
    const struct {
        const char* space;
        VectorKind kind;
        int component;
        const char* name;
    } cases[] = {
        {"CIELab", VectorKind::Absolute, 2, "b*"}, {"CIELab", VectorKind::Delta, 0, "delta L*"},
        {"CIExyY", VectorKind::Undefined, 0, "x"}, {"CMYK", VectorKind::Absolute, 3, "K"},
        {"CMYK", VectorKind::Delta, 0, "delta C"}, {"CIELab", VectorKind::Absolute, 3, ""},
        {"CIELab", VectorKind::Delta, -1, ""},     {"Undefined", VectorKind::Absolute, 0, ""},
    };
    for (const auto& [space, kind, component, name] : cases) {
        CVMeasureConditions conditions = With(agColorSpaceKey, space);
        conditions.SetVectorKind(kind);
        EXPECT_EQ(conditions.GetElementName(component), name) << space << ' ' << component;
    }
}

void ExitWithWhetherTheSharedValuesSurvived() {
    const bool survived =
        CVMeasureConditions().GetElementName(0) == "L*" &&
        CVMeasureConditions::GetDefaultMeasureConditions().GetMeasureCondition(agSpectrumTypeKey) == "Flash";
    // Reports through the exit status, since a handler returns nothing and must not call std::exit
    // again.
    std::_Exit(survived ? EXIT_SUCCESS : EXIT_FAILURE);
}

TEST(MeasureConditionsDeathTest, StillServeAHostsExitHandler) {
    // In a fresh process the handler is registered before any static is made, so it runs after they are gone.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const auto useAndExit = [] {
        std::atexit(ExitWithWhetherTheSharedValuesSurvived);
        CVMeasureConditions::SetDefaultMeasureCondition(agSpectrumTypeKey, "Flash");
        CVMeasureConditions::GetSupportedValues(agObserverKey);
        // This status is seen if the handler does not run, because the handler ends the process
        // with its own.
        std::exit(EXIT_FAILURE);
    };
    EXPECT_EXIT(useAndExit(), testing::ExitedWithCode(EXIT_SUCCESS), "");
}

}  // namespace
}  // namespace Corvane::Ostral
