#pragma once

#include "Ostral/CVColorVector.h"

// These let a signature say which values a vector holds. The kind is in the type alone: nothing converts the
// components or sets the colour space of the conditions.

namespace Corvane::Ostral::Internals {

class CVLab : public CVColorVector {
public:
    using CVColorVector::CVColorVector;
    CVLab() = default;
    explicit CVLab(const CVColorVector& vector) : CVColorVector(vector) {}

    CVLab& operator=(const CVColorVector& vector) {
        CVColorVector::operator=(vector);
        return *this;
    }
};

class CVLCh : public CVColorVector {};

class CVXYZ : public CVColorVector {};

}  // namespace Corvane::Ostral::Internals
