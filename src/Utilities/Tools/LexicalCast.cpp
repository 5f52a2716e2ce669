#include "Utilities/Tools/LexicalCast.h"

#include <locale>
#include <sstream>
#include <stdexcept>
#include <utility>

#include "Utilities/Tools/TypeName.h"

namespace Corvane::Utilities::STLHelper {
namespace {

/// How a failure message names the type, mangled. Hosts see it, so it does not vary with the toolchain: every
/// integer that is no `std::uint16_t` is the interface's 32-bit `long`, whatever width the target has here.
template <typename T>
constexpr const char* kTypeCode = "l";
template <>
constexpr const char* kTypeCode<std::uint16_t> = "t";
template <>
constexpr const char* kTypeCode<float> = "f";
template <>
constexpr const char* kTypeCode<double> = "d";
constexpr const char* kTextCode = "Ss";

template <typename T>
bool Extract(std::istream& stream, T& value) {
    if constexpr (std::is_integral_v<T>) {
        // Read wide and signed: a stream would wrap "-1" into an unsigned type.
        std::int64_t wide = 0;
        stream >> wide;
        value = static_cast<T>(wide);
        return !stream.fail() && std::in_range<T>(wide);
    } else {
        return !(stream >> value).fail();
    }
}

template <Number To>
To Convert(std::string_view text, bool whole) {
    std::istringstream stream{std::string(text)};
    stream.imbue(std::locale::classic());
    To value{};
    if (!Extract(stream, value) || (whole && !(stream >> std::ws).eof())) {
        throw std::invalid_argument("lexical_cast(): fail to convert '" + std::string(text) + "' from " +
                                    Tools::TypeName(kTextCode) + " to " + Tools::TypeName(kTypeCode<To>));
    }
    return value;
}

}  // namespace

std::string FormatReal(double value) {
    std::ostringstream stream;
    stream.imbue(std::locale::classic());
    stream << value;
    return stream.str();
}

template <Number To>
To lexical_cast(std::string_view text) {
    return Convert<To>(text, false);
}

template <Number To>
To whole_lexical_cast(std::string_view text) {
    return Convert<To>(text, true);
}

template std::int32_t lexical_cast<std::int32_t>(std::string_view);
template std::int64_t lexical_cast<std::int64_t>(std::string_view);
template std::uint16_t lexical_cast<std::uint16_t>(std::string_view);
template float lexical_cast<float>(std::string_view);
template double lexical_cast<double>(std::string_view);
template std::int32_t whole_lexical_cast<std::int32_t>(std::string_view);
template float whole_lexical_cast<float>(std::string_view);

}  // namespace Corvane::Utilities::STLHelper
