/*
 * Keeps a time as epoch seconds and converts it to and from text through the process's time zone.
 * Format goes through localtime_r and strftime; SetDateTime splits its text into six numbers and
 * goes through mktime. The parser reports bad text by throwing, which SetDateTime turns into
 * false. The text constructor drops that answer, so mTime keeps its initial 0.
 */
#include "Utilities/Tools/DateTime.h"

#include <array>
#include <ctime>

#include "Platform/SaturatingCast.h"
#include "Platform/Services.h"
#include "Utilities/Exceptions/Exceptions.h"
#include "Utilities/Tools/LexicalCast.h"
#include "Utilities/Tools/StringTokenizer.h"

namespace Corvane::Utilities::Tools {
namespace {

// Fields after the third are ignored; for a missing one, at() throws std::out_of_range.
std::array<std::int32_t, 3> ThreeNumbers(std::string_view text, std::string_view separator) {
    const auto fields = Tokenize(text, separator);
    return {lexical_cast<std::int32_t>(fields.at(0)), lexical_cast<std::int32_t>(fields.at(1)),
            lexical_cast<std::int32_t>(fields.at(2))};
}

/// Throws when a field is missing or no number.
std::tm ParseCalendarTime(std::string_view text) {
    // "2024-03-05/14:07:09" splits into "2024-03-05" and "14:07:09" and ends as tm_year 124 and
    // tm_mon 2. The unnamed tm_isdst becomes 0, which makes mktime read the fields as standard
    // time.
    const auto halves = Tokenize(text, "/");
    const auto [year, month, day] = ThreeNumbers(halves.at(0), "-");
    const auto [hour, minute, second] = ThreeNumbers(halves.at(1), ":");
    // Split at "-", the date's fields cannot be negative, so the subtractions cannot overflow.
    return {.tm_sec = second,
            .tm_min = minute,
            .tm_hour = hour,
            .tm_mday = day,
            .tm_mon = month - 1,
            .tm_year = year - 1900};
}

}  // namespace

// Only the reading of the time lies inside the boundary, not the building of the patterns.
DateTime::DateTime() {
    try {
        SetNow();
    }
    OPERATION_BOUNDARY("DateTime")
}

DateTime::DateTime(const std::string& text) {
    try {
        SetDateTime(text);
    }
    OPERATION_BOUNDARY("DateTime")
}

// Without a boundary here, the trace of a failure names Format but not this method.
std::string DateTime::GetTime() const {
    return Format(mTimeFormat);
}

std::string DateTime::GetDate() const try { return Format(mDateFormat); }
OPERATION_BOUNDARY("DateTime")

std::string DateTime::GetDateTime() const try { return Format(mDateTimeFormat); }
OPERATION_BOUNDARY("DateTime")

std::string DateTime::Format(const std::string& format) const try {
    const auto time = SaturatingCast<std::time_t>(mTime);
    std::tm local{};
    if (mTime == 0 || localtime_r(&time, &local) == nullptr) {
        return {};
    }
    std::array<char, 64> text{};
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
    // strftime returns 0 when the text and its terminator do not fit, so the string is then empty
    // and the buffer's unspecified content is not read.
    return {text.data(), std::strftime(text.data(), text.size(), format.c_str(), &local)};
#pragma GCC diagnostic pop
}
OPERATION_BOUNDARY("DateTime")

void DateTime::SetNow() {
    mTime = Platform::TheClock().EpochSeconds();
}

bool DateTime::SetDateTime(const std::string& text) {
    try {
        std::tm local = ParseCalendarTime(text);
        // Fields out of range are carried over, not refused: 2024-02-30 becomes March 1.
        const std::time_t time = std::mktime(&local);
        // mktime answers -1 for a time that it cannot represent; that is stored as no time.
        mTime = time == -1 ? 0 : time;
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

void DateTime::SetDateTimeFormat(const std::string& format) try { mDateTimeFormat = format; }
OPERATION_BOUNDARY("DateTime")

void DateTime::SetDateFormat(const std::string& format) try { mDateFormat = format; }
OPERATION_BOUNDARY("DateTime")

void DateTime::SetTimeFormat(const std::string& format) try { mTimeFormat = format; }
OPERATION_BOUNDARY("DateTime")

}  // namespace Corvane::Utilities::Tools
