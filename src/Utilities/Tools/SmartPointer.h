/*
 * Wraps std::shared_ptr so that both dereference operators go through one null check. The check
 * hands the static type and the operator's name to ThrowNullPointer, which does not return.
 */
#pragma once

#include <concepts>
#include <memory>
#include <typeinfo>

namespace Corvane::Utilities::Tools {

[[noreturn]] void ThrowNullPointer(const std::type_info& pointee, const char* operation);

template <typename Object, typename Pointee>
concept UsableAs = std::convertible_to<Object*, Pointee*>;

/// Shared ownership whose dereference throws `NullPointerException` instead of crashing.
template <typename T>
class SmartPointer {
public:
    SmartPointer() = default;

    /// Takes ownership.
    explicit SmartPointer(T* object) : mObject(std::unique_ptr<T>(object)) {}

    // Implicit, so a factory can return std::make_shared of a derived class as a pointer to its
    // base.
    template <UsableAs<T> U>
    SmartPointer(std::shared_ptr<U> object) : mObject(std::move(object)) {}

    // An empty unique_ptr gives an invalid pointer, which throws only once it is dereferenced.
    template <UsableAs<T> U>
    SmartPointer(std::unique_ptr<U> object) : mObject(std::move(object)) {}

    bool IsValid() const { return mObject != nullptr; }
    bool operator!() const { return !IsValid(); }

    /// True for the same object, not for equal ones.
    bool operator==(const SmartPointer& other) const = default;

    // A const pointer still gives access to a mutable object, as with std::shared_ptr.
    T* operator->() const { return Checked("operator->"); }
    T& operator*() const { return *Checked("operator*"); }

private:
    T* Checked(const char* operation) const {
        if (!mObject) {
            // typeid needs a complete T, but only where a dereference is instantiated.
            ThrowNullPointer(typeid(T), operation);
        }
        return mObject.get();
    }

    std::shared_ptr<T> mObject;
};

template <typename T>
SmartPointer<T> MakeSmartPointer(T* object) {
    return SmartPointer<T>(object);
}

}  // namespace Corvane::Utilities::Tools

namespace Corvane {
using Utilities::Tools::SmartPointer;
}  // namespace Corvane
