#pragma once

#include <concepts>
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>

namespace Corvane::Utilities::STLHelper {

template <typename T>
concept Number = std::is_arithmetic_v<T>;

std::string FormatReal(double value);

/// Text to `std::int32_t`, `std::int64_t`, `std::uint16_t`, `float` or `double`, whatever the host's locale.
/// Leading white space and anything after the number are ignored: "380nm" is 380. Throws
/// `std::invalid_argument` when there is no number or it does not fit.
template <Number To>
To lexical_cast(std::string_view text);

/// The same for `std::int32_t` and `float`, except that the number must be the whole text, white space around
/// it aside: "380nm", "1e3" as an integer and "0x10" throw.
template <Number To>
To whole_lexical_cast(std::string_view text);

/// A number or an enumerator to decimal text, whatever the host's locale. Reals get six significant digits.
template <std::same_as<std::string> To, typename From>
To lexical_cast(From value) {
    if constexpr (std::is_enum_v<From>) {
        return std::to_string(static_cast<std::underlying_type_t<From>>(value));
    } else if constexpr (std::is_floating_point_v<From>) {
        return FormatReal(value);
    } else {
        return std::to_string(value);
    }
}

}  // namespace Corvane::Utilities::STLHelper

namespace Corvane {
using Utilities::STLHelper::lexical_cast;
using Utilities::STLHelper::whole_lexical_cast;
}  // namespace Corvane
