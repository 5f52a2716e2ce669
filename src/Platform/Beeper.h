#pragma once

namespace Corvane::Platform {

class Beeper {
public:
    /// Callable from any thread. Neither blocks nor fails: where no sound can be made, there is none.
    virtual void Beep() = 0;

protected:
    ~Beeper() = default;
};

}  // namespace Corvane::Platform
