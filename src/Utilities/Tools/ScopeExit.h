#pragma once

#include <utility>

namespace Corvane::Utilities::Tools {

/// Runs an action on every way out of a scope, unless dismissed. The action must not throw.
template <typename Action>
class [[nodiscard]] ScopeExit {
public:
    explicit ScopeExit(Action action) : mAction(std::move(action)) {}
    ~ScopeExit() {
        if (mArmed) {
            mAction();
        }
    }

    ScopeExit(const ScopeExit&) = delete;
    ScopeExit& operator=(const ScopeExit&) = delete;

    void Dismiss() { mArmed = false; }

private:
    Action mAction;
    bool mArmed = true;
};

}  // namespace Corvane::Utilities::Tools

namespace Corvane {
using Utilities::Tools::ScopeExit;
}  // namespace Corvane
