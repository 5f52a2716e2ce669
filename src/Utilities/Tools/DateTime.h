#pragma once

#include <cstdint>
#include <string>

namespace Corvane::Utilities::Tools {

/// A time stamp in whole seconds since the epoch, shown as local time. 0 stands for no time.
class DateTime {
public:
    /// Now.
    DateTime();
    /// No time, when `SetDateTime` cannot read the text.
    explicit DateTime(const std::string& text);
    explicit DateTime(std::int64_t time) : mTime(time) {}

    std::int64_t GetLongTime() const { return mTime; }
    std::string GetTime() const;
    std::string GetDate() const;
    std::string GetDateTime() const;

    /// Takes a `strftime` pattern. Empty for no time, and for a text of more than 63 characters.
    std::string Format(const std::string& format) const;

    void SetNow();

    /// Reads "year-month-day/hour:minute:second" as local standard time, whatever the patterns are. Changes
    /// nothing and returns false for any other text.
    bool SetDateTime(const std::string& text);

    void SetDateTimeFormat(const std::string& format);
    void SetDateFormat(const std::string& format);
    void SetTimeFormat(const std::string& format);

private:
    std::int64_t mTime = 0;
    std::string mDateTimeFormat = "%Y-%m-%d/%H:%M:%S";
    std::string mDateFormat = "%Y-%m-%d";
    std::string mTimeFormat = "%H:%M:%S";
};

}  // namespace Corvane::Utilities::Tools
