#include "Utilities/Exceptions/ExceptionTranslator.h"

#include "Utilities/Exceptions/Exceptions.h"
#include "Utilities/Tools/TypeName.h"

namespace Corvane::Utilities::Exceptions {
namespace {

template <typename Standard, typename Mirror>
void MirrorExactly(const std::exception& error, const std::string& location) {
    if (typeid(error) == typeid(Standard)) {
        throw Mirror(error.what(), location);
    }
}

}  // namespace

void ExceptionTranslator::translateRuntimeError(const std::exception& error) const {
    MirrorExactly<std::runtime_error, RuntimeException>(error, mLocation);
    MirrorExactly<std::overflow_error, OverflowException>(error, mLocation);
    MirrorExactly<std::underflow_error, UnderflowException>(error, mLocation);
    MirrorExactly<std::range_error, RangeException>(error, mLocation);
}

void ExceptionTranslator::translateLogicError(const std::exception& error) const {
    MirrorExactly<std::logic_error, LogicException>(error, mLocation);
    MirrorExactly<std::domain_error, DomainException>(error, mLocation);
    MirrorExactly<std::invalid_argument, InvalidArgumentException>(error, mLocation);
    MirrorExactly<std::length_error, LengthException>(error, mLocation);
    MirrorExactly<std::out_of_range, OutOfRangeException>(error, mLocation);
}

void ExceptionTranslator::translateBadError(const std::exception& error) const {
    MirrorExactly<std::bad_alloc, BadAllocException>(error, mLocation);
    MirrorExactly<std::bad_typeid, BadTypeidException>(error, mLocation);
    MirrorExactly<std::bad_cast, BadCastException>(error, mLocation);
}

void ExceptionTranslator::translate(const std::exception& error) const {
    translateRuntimeError(error);
    translateLogicError(error);
    translateBadError(error);
    throw RuntimeException(Tools::TypeName(typeid(error)) + ' ' + error.what(), mLocation);
}

}  // namespace Corvane::Utilities::Exceptions
