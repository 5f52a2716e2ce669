/*
 * Pins the edge cases of the small tools: smart pointers, text conversion, tokenizing and local
 * time. The conversion tests come in two strictnesses, one that reads a leading number and one
 * that wants the whole text, and both must name the text and the target type when they refuse.
 * Tests that change process-wide state, the global locale or the time zone, undo it through a
 * scope guard or the fixture's TearDown.
 */
#include <cstdlib>
#include <ctime>
#include <locale>
#include <thread>

#include <gmock/gmock.h>

#include "Bench/Bench.h"
#include "Support/Expect.h"
#include "Utilities/Exceptions/Exceptions.h"
#include "Utilities/Tools/DateTime.h"
#include "Utilities/Tools/LexicalCast.h"
#include "Utilities/Tools/ScopeExit.h"
#include "Utilities/Tools/SmartPointer.h"
#include "Utilities/Tools/StringTokenizer.h"

namespace Corvane::Utilities::Tools {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;
using testing::StartsWith;

TEST(SmartPointer, ThrowsInsteadOfDereferencingNothing) {
    const auto empty = MakeSmartPointer<int>(nullptr);
    EXPECT_EQ(empty, SmartPointer<int>());
    try {
        *empty = 1;
        FAIL();
    } catch (const Exceptions::NullPointerException& error) {
        EXPECT_STREQ(error.what(), "accessed null pointer (int)");
        const auto line = StartsWith("SmartPointer<T>::operator*(): src/Utilities/Tools/SmartPointer");
        // Two trace entries are expected, and both begin with the operator and its source path.
        // The prefix stops before the file's extension, so moving the code within its file does
        // not break the test.
        EXPECT_THAT(error.GetStackTrace(), ElementsAre(line, line));
    }
}

TEST(SmartPointer, MayBeAssignedAPointerThatItsOwnObjectHolds) {
    struct Link {
        int value = 0;
        SmartPointer<Link> next;
    };
    SmartPointer<Link> head = std::make_unique<Link>(Link{1, std::make_shared<Link>(Link{2})});
    // The source of this assignment lives inside the object that the target owns. The new pointer
    // must be taken over before the old object is released, or the source would be destroyed while
    // it is being read.
    head = head->next;
    EXPECT_EQ(head->value, 2);
}

TEST(SmartPointer, CountsOwnersBeyond16BitsAndAcrossThreads) {
    auto object = std::make_shared<int>();
    const std::weak_ptr<int> watched = object;
    SmartPointer<int> pointer = std::move(object);
    // 70,000 copies exceed the 65,535 that 16 bits can count, and two threads make and drop theirs
    // at the same time. A lost update would leave the count too high or too low, which the two
    // checks after the join reveal.
    const auto share = [&pointer] { const std::vector owners(70'000, pointer); };
    {
        const std::jthread other(share);
        share();
    }
    EXPECT_FALSE(watched.expired());
    pointer = {};
    EXPECT_TRUE(watched.expired());
}

TEST(LexicalCast, ReadsTheLeadingNumberAndIgnoresTheRest) {
    // Reading stops at the first character that does not fit a decimal number: "12.7" gives 12 and
    // "0x1A" gives the 0 before the x. A leading zero does not mean octal, so "010" is 10 and not
    // 8.
    const std::pair<const char*, std::int32_t> cases[] = {{"\t42\n", 42},
                                                          {"380nm", 380},
                                                          {"12.7", 12},
                                                          {"+7", 7},
                                                          {"010", 10},
                                                          {"0x1A", 0},
                                                          {"-2147483648", INT32_MIN}};
    for (const auto& [text, value] : cases) {
        EXPECT_EQ(lexical_cast<std::int32_t>(text), value) << text;
    }
    EXPECT_EQ(lexical_cast<std::uint16_t>("65535"), 65535);
    // A minus sign alone is no reason to refuse an unsigned target; the value counts, so "-0"
    // passes while "-1" is refused below.
    EXPECT_EQ(lexical_cast<std::uint16_t>("-0"), 0);
    EXPECT_EQ(lexical_cast<float>("1.5e3"), 1500.0f);
    // Too large for a float, whose maximum is about 3.4e38, but well within a double. The float
    // case is among the refusals below.
    EXPECT_EQ(lexical_cast<double>("1e39"), 1e39);
}

// The text is repeated in the expected message exactly as given, blanks included. The type name is
// passed in because it is the interface's name, not the platform's.
template <typename To>
void ExpectRefused(std::initializer_list<std::string> texts, const std::string& typeName) {
    for (const std::string& text : texts) {
        EXPECT_FAILURE(lexical_cast<To>(text), std::invalid_argument,
                       "lexical_cast(): fail to convert '" + text + "' from std::string to " + typeName);
    }
}

TEST(LexicalCast, RefusesWhatIsNoNumberOrDoesNotFit) {
    // The interface's integers are 32-bit longs, whatever this platform calls them.
    ExpectRefused<std::int32_t>({"", "   ", "-", "x1", "2147483648", "99999999999999999999"}, "long");
    ExpectRefused<std::int64_t>({"x"}, "long");
    ExpectRefused<std::uint16_t>({"-1", "65536"}, "unsigned short");
    // An unfinished exponent is refused as a whole: "1e" is not read as 1 with the rest ignored.
    ExpectRefused<float>({".", "1e", "1e39", "nan"}, "float");
    ExpectRefused<double>({"abc"}, "double");
}

TEST(LexicalCast, AWholeNumberMayHaveNothingButWhiteSpaceAroundIt) {
    EXPECT_EQ(whole_lexical_cast<std::int32_t>("\t-42\n"), -42);
    EXPECT_EQ(whole_lexical_cast<float>("+1.5e3 "), 1500.0f);
    EXPECT_EQ(whole_lexical_cast<float>("2"), 2.0f);
    // The first three would pass the lenient cast as 42, 1 and 0; here the leftover characters
    // make them fail.
    for (const char* text : {"42abc", "1e3", "0x1A", "4 2", "", "2147483648"}) {
        EXPECT_FAILURE(
            whole_lexical_cast<std::int32_t>(text), std::invalid_argument,
            "lexical_cast(): fail to convert '" + std::string(text) + "' from std::string to long");
    }
    // "0x1p3" is a hexadecimal float that strtof would read as 8, so it shows that just decimal
    // notation is accepted.
    for (const char* text : {"1.5abc", "1,5", "1.5.", "0x1p3", "1e39"}) {
        EXPECT_FAILURE(
            whole_lexical_cast<float>(text), std::invalid_argument,
            "lexical_cast(): fail to convert '" + std::string(text) + "' from std::string to float");
    }
}

TEST(LexicalCast, IgnoresTheHostsLocale) {
    struct DecimalComma : std::numpunct<char> {
        // A reference count of 1 keeps the locale from deleting the facet, which lives on the
        // test's stack.
        DecimalComma() : numpunct(1) {}
        char do_decimal_point() const override { return ','; }
        char do_thousands_sep() const override { return '.'; }
        std::string do_grouping() const override { return "\3"; }
    };
    DecimalComma comma;
    const std::locale previous = std::locale::global(std::locale(std::locale::classic(), &comma));
    // Declared after the facet and thus run before the facet is destroyed, so the global locale
    // does not keep pointing at a dead object, even if the test ends early.
    const ScopeExit restore([&] { std::locale::global(previous); });

    EXPECT_EQ(lexical_cast<float>("1.5"), 1.5f);
    // The comma is the locale's decimal point here, yet reading stops at it and leaves 1.
    EXPECT_EQ(lexical_cast<float>("1,5"), 1.0f);
    // Six significant digits are kept, and neither the comma nor the grouping dots of the locale
    // appear.
    EXPECT_EQ(lexical_cast<std::string>(1234567.0f), "1.23457e+06");
    EXPECT_EQ(lexical_cast<std::string>(0.1f), "0.1");
    EXPECT_EQ(lexical_cast<std::string>(4294967295U), "4294967295");
}

TEST(StringTokenizer, SplitsAtAnyDelimiterWithoutEmptyTokens) {
    EXPECT_THAT(Tokenize("-a--b:c:", "-:"), ElementsAre("a", "b", "c"));
    // Without delimiters there is nothing to split at, so the whole text is one token.
    EXPECT_THAT(Tokenize("a b", ""), ElementsAre("a b"));
    EXPECT_THAT(Tokenize("  ", " "), IsEmpty());
}

/// One hour east of Greenwich, with summer time.
class DateTimeInCentralEurope : public testing::Test {
    void SetUp() override {
        // POSIX counts the offset westwards, so -1 lies east. Summer time runs from the last
        // Sunday in March to the last Sunday in October, and the C library takes up the change
        // with tzset.
        setenv("TZ", "CET-1CEST,M3.5.0,M10.5.0/3", 1);
        tzset();
    }
    void TearDown() override {
        unsetenv("TZ");
        tzset();
    }
};

TEST_F(DateTimeInCentralEurope, ShowsTheLibrarysClockAsLocalTime) {
    Simulator::Bench bench;
    bench.Clock().Advance(std::chrono::seconds(65));
    DateTime now;

    // The bench's clock stands at 12:01:05 UTC after the 65 seconds, and winter time adds one
    // hour.
    EXPECT_EQ(now.GetDateTime(), "2026-01-15/13:01:05");
    now.SetDateFormat("%d.%m.");
    // The date format affects the date alone; the time keeps its own.
    EXPECT_EQ(now.GetDate() + now.GetTime(), "15.01.13:01:05");
    EXPECT_EQ(now.Format(std::string(63, 'x')).size(), 63U);
    // A result of 64 characters no longer fits and comes back empty instead of cut.
    EXPECT_EQ(now.Format(std::string(64, 'x')), "");
}

TEST_F(DateTimeInCentralEurope, ReadsTextAsStandardTime) {
    // 01:00 local time is midnight UTC, exactly one day after the epoch. Missing leading zeros and
    // a doubled slash are accepted.
    EXPECT_EQ(DateTime("1970-1-2//1:0:0").GetLongTime(), 86400);
    // The 31st of June rolls over to the 1st of July. Noon is taken as standard time, so it shows
    // as 13:00 in summer.
    EXPECT_EQ(DateTime("2050-06-31/12:00:00").GetDateTime(), "2050-07-01/13:00:00");
    // The second before the epoch is what mktime gives for a failure, so it reads as no time.
    EXPECT_EQ(DateTime("1970-01-01/00:59:59").GetLongTime(), 0);
    EXPECT_EQ(DateTime("1970-01-01/00:59:58").GetLongTime(), -2);
}

TEST_F(DateTimeInCentralEurope, TakesNothingFromBadText) {
    for (const char* text : {"", "2006-03-15", "2006-03-15/12:30", "2006-x-15/12:30:00"}) {
        // The value 7 is neither the epoch nor a failure code, so any change by the failed call
        // would show.
        DateTime time(std::int64_t{7});
        EXPECT_FALSE(time.SetDateTime(text)) << text;
        EXPECT_EQ(time.GetLongTime(), 7);
        EXPECT_EQ(DateTime(text).GetDateTime(), "");
    }
}

}  // namespace
}  // namespace Corvane::Utilities::Tools
