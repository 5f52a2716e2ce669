/*
 * Holds the argument checks for texts and buffers, and passes each call's arguments on to the
 * validator that belongs to its context.
 */
#include "DeviceDriver/qx/c_sdk/Context.h"

using Corvane::Here;

namespace {

constexpr const char* kMustNotBeNull = "parameter must not be null";

}  // namespace

std::string ContextParameterValidator::ValidateParameter(const char* text) try {
    // The null test has to come first, since the second one reads the first character. The message
    // then tells the two cases apart.
    if (text == nullptr || *text == '\0') {
        throw SDKError(QX_InvalidArgument, text == nullptr ? kMustNotBeNull : "parameter must not be empty",
                       Here("ContextParameterValidator", "Validate(const char*)"));
    }
    return text;
}
OPERATION_BOUNDARY("ContextParameterValidator", "Validate(const char*)")

void ContextParameterValidator::ValidateParameter(const float* buffer) try {
    if (buffer == nullptr) {
        throw SDKError(QX_InvalidArgument, kMustNotBeNull, Here("Context", "Validate(ptr)"));
    }
}
OPERATION_BOUNDARY("Context", "Validate(ptr)")

void Context::Validate(ExportedFunction function, const ContextParameters& parameters) const try {
    mValidator->Validate(function, parameters);
}
OPERATION_BOUNDARY("Context")
