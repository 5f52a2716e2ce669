/*
 * Raises the error for a null dereference. The operator's name is passed along, so the trace shows
 * that operator and not this helper.
 */
#include "Utilities/Tools/SmartPointer.h"

#include "Utilities/Exceptions/Exceptions.h"
#include "Utilities/Tools/TypeName.h"

namespace Corvane::Utilities::Tools {

void ThrowNullPointer(const std::type_info& pointee, const char* operation) try {
    throw Exceptions::NullPointerException("accessed null pointer (" + TypeName(pointee) + ')',
                                           Here("SmartPointer<T>", operation));
}
OPERATION_BOUNDARY("SmartPointer<T>", operation)

}  // namespace Corvane::Utilities::Tools
