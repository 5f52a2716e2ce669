// The options of OrvixSDKProxy.

#include <algorithm>
#include <cmath>
#include <optional>

#include "DeviceDriver/Generic/Configuration/ConfigurationDataConverter.h"
#include "DeviceDriver/Generic/Configuration/PropertyValues.h"
#include "DeviceDriver/qx/LowLevel/Protocol/ScanBeep.h"
#include "DeviceDriver/qx/c_sdk/Spectrophotometer/HostFunctions.h"
#include "DeviceDriver/qx/c_sdk/Spectrophotometer/OrvixSDKProxy.h"
#include "Utilities/Tools/LexicalCast.h"
#include "Utilities/Tools/StringTokenizer.h"

namespace OrvixSDK {
namespace {

using Corvane::Here;
using Corvane::lexical_cast;
using Corvane::whole_lexical_cast;
using Corvane::DeviceDriver::ConfigData_Type;
using Corvane::DeviceDriver::kUvFilter;
using Corvane::DeviceDriver::Property;
using Corvane::DeviceDriver::PropertyId;
using Corvane::DeviceDriver::qx::LowLevel::ConfigurationDataConverter;
using Corvane::DeviceDriver::qx::LowLevel::DO_BEEP;

template <typename T>
std::string AddressText(T* address) {
    return lexical_cast<std::string>(reinterpret_cast<std::uintptr_t>(address));
}

std::optional<std::uint16_t> ParseId(const std::string& key) {
    try {
        return lexical_cast<std::uint16_t>(key);
    } catch (const std::invalid_argument&) {
        return std::nullopt;
    }
}

/// A blank makes a list, which holds at least one number.
template <typename Number>
std::optional<Property> ParseNumbers(const std::string& text) {
    if (text.find(' ') == std::string::npos) {
        return whole_lexical_cast<Number>(text);
    }
    std::vector<Number> numbers;
    for (const std::string& token : Corvane::Utilities::Tools::Tokenize(text, " ")) {
        numbers.push_back(whole_lexical_cast<Number>(token));
    }
    return numbers.empty() ? std::nullopt : std::optional<Property>(numbers);
}

/// A point makes reals, and nothing but numbers may stand in the text.
std::optional<Property> ParseValue(const std::string& text) {
    try {
        return text.find('.') != std::string::npos ? ParseNumbers<float>(text)
                                                   : ParseNumbers<std::int32_t>(text);
    } catch (const std::invalid_argument&) {
        return std::nullopt;
    }
}

std::string NumberText(std::int32_t number) {
    return lexical_cast<std::string>(number);
}

/// Always with a point, so that the text sets a real again: 1 reads "1.0", and 1e+06 "1.0e+06".
std::string NumberText(float number) {
    std::string text = lexical_cast<std::string>(number);
    if (std::isfinite(number) && text.find('.') == std::string::npos) {
        text.insert(std::min(text.find('e'), text.size()), ".0");
    }
    return text;
}

template <typename Number>
std::string ListText(const std::vector<Number>& numbers) {
    std::string text;
    for (const Number number : numbers) {
        text.append(NumberText(number)).push_back(' ');
    }
    return text;
}

std::string ValueText(const Property& value) {
    switch (value.GetType()) {
    case ConfigData_Type::Long:
        return NumberText(value.AsLong());
    case ConfigData_Type::Float:
        return NumberText(value.AsFloat());
    case ConfigData_Type::LongVector:
        return ListText(value.AsLongVector());
    case ConfigData_Type::FloatVector:
        return ListText(value.AsFloatVector());
    default:
        return {};
    }
}

}  // namespace

std::string OrvixSDKProxy::GetDeviceInfo(const std::string& key) try {
    return key == QX_KEY_DENSITY_FILTER_MODE ? GetInfoHolder().Info(QX_KEY_LAST_AUTO_DENSITY_FILTER)
                                             : SDKProxy::GetDeviceInfo(key);
}
OPERATION_BOUNDARY("OrvixSDKProxy")

void OrvixSDKProxy::SetDeviceSpecificOption(const std::string& key, const std::string& value) try {
    const bool on = value == kYes;
    if (key == QX_KEY_RECOGNITION) {
        SetRecognitionStrategy(!on);
    } else if (key == QX_KEY_BEEP) {
        DO_BEEP = on ? 1 : 0;
    } else if (key == QX_KEY_ADAPTIVE_MODE) {
        EnterBackdoor(lexical_cast<std::string>(PropertyId::AdaptiveMode), on ? "1" : "0");
    } else {
        EnterBackdoor(key, value);
    }
}
OPERATION_BOUNDARY("OrvixSDKProxy", "SetOption")

std::string OrvixSDKProxy::GetDeviceSpecificOption(const std::string& key) try {
    return KnownAnswer(FindDeviceSpecificOption(key), key, Here("OrvixSDKProxy"));
}
OPERATION_BOUNDARY("OrvixSDKProxy")

std::string OrvixSDKProxy::FindDeviceSpecificOption(const std::string& key) {
    if (IsDeviceDriverParameter(key)) {
        return GetDeviceDriverInfo(key);
    }
    if (key == QX_KEY_MEASUREMENT_MODE) {
        return TranslateMeasureMode(GetMeasureMode());
    }
    if (key == QX_KEY_RECOGNITION) {
        return YesOrNo(IsRecognitionEnabled());
    }
    if (key == QX_KEY_BEEP) {
        return YesOrNo(DO_BEEP != 0);
    }
    if (key == QX_KEY_LAST_AUTO_DENSITY_FILTER) {
        return GetInfoHolder().Info(key);
    }
    if (key == QX_KEY_PROXY_ADDRESS) {
        return lexical_cast<std::string>(GiveAddress());
    }
    if (key == QX_KEY_SET_CORRECTUR_SPECTRUM) {
        return AddressText(QX_SetCorrecturSpectrumFunction{SetCorrecturSpectrum});
    }
    if (key == QX_KEY_SET_SPECTRUM_VECTOR) {
        return AddressText(QX_SetSpectrumVectorFunction{SetSpectrumVector});
    }
    return EnterBackdoor(key);
}

std::string OrvixSDKProxy::GetDeviceDriverInfo(const std::string& key) try {
    switch (const std::uint16_t id = TranslateKey(key)) {
    case PropertyId::SerialNumber:
        return lexical_cast<std::string>(ReadFromInstrument(id).AsLong());
    case PropertyId::PhysicalFilter:
        return ReadFromInstrument(id).AsLong() == kUvFilter ? "2" : "1";
    case PropertyId::AdaptiveMode:
        return YesOrNo(qx()->GetCondition(id).AsLong() != 0);
    default:
        throw Corvane::ResourceException("id \"" + key + "\" doesn't exist", Here("OrvixSDKProxy"));
    }
}
OPERATION_BOUNDARY("OrvixSDKProxy")

void OrvixSDKProxy::EnterBackdoor(const std::string& key, const std::string& value) try {
    const std::optional<std::uint16_t> id = ParseId(key);
    // These two reprogram the instrument.
    if (id && (*id == PropertyId::CPLDVector || *id == PropertyId::FirmwareDownload)) {
        throw DataException("invalid property id " + lexical_cast<std::string>(*id), Here("OrvixSDKProxy"));
    }
    if (!id) {
        GetInfoHolder().Info(key) = value;
        return;
    }
    const std::optional<Property> condition = ParseValue(value);
    if (!condition) {
        throw SDKError(QX_InvalidArgument,
                       "condition " + lexical_cast<std::string>(*id) +
                           " takes a number or numbers separated by blanks, not \"" + value + '"',
                       Here("OrvixSDKProxy"));
    }
    qx()->SetCondition(*id, *condition);
}
OPERATION_BOUNDARY("OrvixSDKProxy")

std::string OrvixSDKProxy::EnterBackdoor(const std::string& key) try {
    const std::optional<std::uint16_t> id = ParseId(key);
    if (!id) {
        return {};
    }
    return ValueText(ConfigurationDataConverter::IsModeDependent(*id) ? qx()->GetCondition(*id)
                                                                      : ReadFromInstrument(*id));
}
OPERATION_BOUNDARY("OrvixSDKProxy")

}  // namespace OrvixSDK
