#pragma once

#include <array>
#include <cstddef>
#include <memory>
#include <new>
#include <utility>

namespace Corvane::Utilities::Tools {

/// A function-local static that stays usable while the process exits, whatever the order of destruction.
/// Whatever the object has allocated by then is not freed, not even when the library is unloaded.
template <typename T>
class NeverDestroyed {
public:
    template <typename... Arguments>
    explicit NeverDestroyed(Arguments&&... arguments) {
        std::construct_at(reinterpret_cast<T*>(mStorage.data()), std::forward<Arguments>(arguments)...);
    }

    NeverDestroyed(const NeverDestroyed&) = delete;
    NeverDestroyed& operator=(const NeverDestroyed&) = delete;

    T& operator*() { return *std::launder(reinterpret_cast<T*>(mStorage.data())); }
    T* operator->() { return &**this; }

private:
    alignas(T) std::array<std::byte, sizeof(T)> mStorage;
};

}  // namespace Corvane::Utilities::Tools

namespace Corvane {
using Utilities::Tools::NeverDestroyed;
}  // namespace Corvane
