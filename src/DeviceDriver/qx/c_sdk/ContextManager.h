#pragma once

#include <map>
#include <string>

#include "DeviceDriver/qx/c_sdk/Context.h"

/// The contexts of the device types that the host has used, and which type is current. A type is the index of
/// a spectrophotometer, or `kColorimeter`.
///
/// Dropping a context first takes it out of reach and then closes its instrument. An exported call that still
/// holds it can finish. Whatever is left is dropped at exit, or when the library is unloaded.
class ContextManager {
public:
    static constexpr int kLastSpectrophotometer = 127;
    static constexpr int kColorimeter = 1000;

    /// Looks for instruments: the first spectrophotometer is current, unless only a colorimeter is attached.
    ContextManager();
    ~ContextManager();

    ContextManager(const ContextManager&) = delete;
    ContextManager& operator=(const ContextManager&) = delete;

    /// Made on first use, and again after `Cleanup`.
    static ContextManager& Instance();

    /// The type of that name, or `QX_WrongDeviceType`.
    static int Translate(const std::string& name);

    /// The current type's, made on first use. That opens nothing.
    const Corvane::SmartPointer<Context>& GetContext();
    void SwitchContext(int type) { mCurrentType = type; }

    // Each is `QX_OperationFailed`, and drops nothing, inside the device-message handler of a context that it
    // would drop.
    void Cleanup(int type);
    /// Drops the manager itself.
    static void Cleanup();

    /// The proxy at this address among those of all contexts that have given it out, or null. The address
    /// itself is never followed.
    static SDKProxy* FindProxy(const void* address);

private:
    static Corvane::SmartPointer<Context> NewContext(int type);

    int mCurrentType;
    std::map<int, Corvane::SmartPointer<Context>> mContexts;
};

/// The proxy of the current context.
SDKProxy& sdk();

/// Whether any spectrophotometer is attached.
bool IsOrvix();

/// Whether a colorimeter can be opened, and answers.
bool IsKestel();
