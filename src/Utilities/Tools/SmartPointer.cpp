#include "Utilities/Tools/SmartPointer.h"

#include "Utilities/Exceptions/Exceptions.h"

namespace Corvane::Utilities::Tools {

void ThrowNullPointer(const std::type_info& pointee, const char* operation) try {
    throw Exceptions::NullPointerException(std::string("accessed null pointer (") + pointee.name() + ')',
                                           Here("SmartPointer<T>", operation));
}
OPERATION_BOUNDARY("SmartPointer<T>", operation)

}  // namespace Corvane::Utilities::Tools
