/*
 * Keeps one context per device type and creates it when that type is first used. The device name
 * is translated to a number, the number is made current, and exported calls then fetch the current
 * context, which pairs a proxy with its validator. The manager itself sits in a holder that can be
 * emptied, after which the next use builds a new one and looks for instruments again. Cleaning up
 * checks for calls from a message handler before it drops anything.
 */
#include "DeviceDriver/qx/c_sdk/ContextManager.h"

#include <algorithm>
#include <cctype>
#include <optional>
#include <stdexcept>
#include <string_view>
#include <utility>

#include "DeviceDriver/qx/USB/USBBrowser.h"
#include "DeviceDriver/qx/c_sdk/Display/KestelContextValidator.h"
#include "DeviceDriver/qx/c_sdk/Display/KestelSDKProxy.h"
#include "DeviceDriver/qx/c_sdk/Spectrophotometer/OrvixContextValidator.h"
#include "DeviceDriver/qx/c_sdk/Spectrophotometer/OrvixSDKProxy.h"
#include "Utilities/Tools/LexicalCast.h"
#include "Utilities/Tools/UntilUnload.h"

using Corvane::SmartPointer;

namespace {

SmartPointer<ContextManager>& pmTheInstance() {
    return Corvane::UntilUnload<SmartPointer<ContextManager>>();
}

// Closing an instrument first delivers its queued messages, so it must not be started from the
// handler that is receiving one of them.
void RefuseOnMessageThread(const Context& context) {
    if (context.mProxy->IsMessageThread()) {
        throw SDKError(QX_OperationFailed, "a context cannot be reset from its own device message handler",
                       Corvane::Here("ContextManager", "Cleanup"));
    }
}

/// The number after the prefix. One too large for any integer is as far beyond the last device index as one
/// that fits, and gives none; text that holds no number fails the conversion.
std::optional<int> DeviceTypeOf(std::string_view number) {
    try {
        return Corvane::lexical_cast<std::int32_t>(number);
    } catch (const std::invalid_argument&) {
        // Decides why the conversion failed. After blanks and one sign, a digit means a number
        // such as "99999999999" that does not fit, which gives none. Text such as "abc" rethrows.
        // The minimum turns "not found" for all-blank text into the end of the text.
        std::size_t start = std::min(number.find_first_not_of(" \t\n\v\f\r"), number.size());
        if (start < number.size() && (number[start] == '+' || number[start] == '-')) {
            ++start;
        }
        if (start < number.size() && std::isdigit(static_cast<unsigned char>(number[start])) != 0) {
            return std::nullopt;
        }
        throw;
    }
}

}  // namespace

// The colorimeter is only tried when no spectrophotometer is found, since trying it means opening
// it. With neither attached the type is 0.
ContextManager::ContextManager() : mCurrentType(!IsOrvix() && IsKestel() ? kColorimeter : 0) {}

ContextManager::~ContextManager() {
    for (const auto& [type, context] : mContexts) {
        context->mProxy->Close();
    }
}

ContextManager& ContextManager::Instance() {
    SmartPointer<ContextManager>& instance = pmTheInstance();
    if (!instance) {
        instance = std::make_shared<ContextManager>();
    }
    return *instance;
}

int ContextManager::Translate(const std::string& name) try {
    constexpr std::string_view kPrefix = QX_DEVICE_SPECTROPHOTOMETER;
    if (name == QX_DEVICE_COLORIMETER) {
        return kColorimeter;
    }
    if (name == kPrefix) {
        return 0;
    }
    // With the prefix, "5" gives 5 and "1000" gives the colorimeter, while "128" lies between the
    // two ranges and is refused.
    if (name.starts_with(kPrefix)) {
        const std::optional<int> type = DeviceTypeOf(std::string_view(name).substr(kPrefix.size()));
        if (type && ((*type >= 0 && *type <= kLastSpectrophotometer) || *type == kColorimeter)) {
            return *type;
        }
    }
    throw SDKError(QX_WrongDeviceType, "unknown device type \"" + name + '"', "");
}
OPERATION_BOUNDARY("ContextManager")

const SmartPointer<Context>& ContextManager::GetContext() {
    const auto entry = mContexts.find(mCurrentType);
    // If the new context cannot be made, the exception leaves the map unchanged and the next call
    // tries again.
    return entry != mContexts.end() ? entry->second
                                    : mContexts.emplace(mCurrentType, NewContext(mCurrentType)).first->second;
}

SmartPointer<Context> ContextManager::NewContext(int type) try {
    if (type == kColorimeter) {
        return std::make_shared<Context>(Context{std::make_shared<KestelSDK::KestelSDKProxy>(),
                                                 std::make_shared<KestelSDK::KestelContextValidator>()});
    }
    return std::make_shared<Context>(Context{std::make_shared<OrvixSDK::OrvixSDKProxy>(type),
                                             std::make_shared<OrvixSDK::OrvixContextValidator>()});
}
OPERATION_BOUNDARY("ContextManager")

void ContextManager::Cleanup(int type) {
    const auto entry = mContexts.find(type);
    if (entry != mContexts.end()) {
        RefuseOnMessageThread(*entry->second);
        // The entry leaves the map before the close, so a call that comes in meanwhile gets a new
        // context and not the closing one. The extracted node keeps the old one alive until the
        // close returns.
        mContexts.extract(entry).mapped()->mProxy->Close();
    }
}

void ContextManager::Cleanup() {
    if (pmTheInstance().IsValid()) {
        // Every context is checked before the first is dropped, so a refusal leaves them all in
        // place.
        for (const auto& [type, context] : pmTheInstance()->mContexts) {
            RefuseOnMessageThread(*context);
        }
        // Empties the holder first. The old manager is then destroyed as a temporary, and its
        // destructor closes the proxies.
        std::exchange(pmTheInstance(), {});
    }
}

SDKProxy* ContextManager::FindProxy(const void* address) {
    if (pmTheInstance().IsValid()) {
        for (const auto& [type, context] : pmTheInstance()->mContexts) {
            if (&*context->mProxy == address && context->mProxy->HasGivenAddress()) {
                return &*context->mProxy;
            }
        }
    }
    return nullptr;
}

SDKProxy& sdk() {
    return *ContextManager::Instance().GetContext()->mProxy;
}

bool IsOrvix() {
    return Corvane::DeviceDriver::qx::USB::USBBrowser::Instance()->IsAnyOrvixConnected();
}

bool IsKestel() {
    try {
        // The temporary opens the colorimeter and closes it again at the end of the statement. Its
        // constructor throws when there is none to open, which the handler below turns into false.
        return KestelSDK::Kestel().IsConnected();
    } catch (...) {
        Corvane::RethrowIfThreadIsEnding();
        return false;
    }
}
