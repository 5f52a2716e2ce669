#pragma once

#include <new>
#include <stdexcept>
#include <typeinfo>

#include "Utilities/Exceptions/OperationBoundary.h"
#include "Utilities/Exceptions/TraceableException.h"

// Every class here is constructed from a message and a location. An exception's class is part of the
// interface: it decides whether an operation is retried, and which error code the host gets.

namespace Corvane::Utilities::Exceptions {

// The mirrors of the standard exceptions, into which the operation boundary translates them.

struct RuntimeException : ExceptionAdapter<std::runtime_error> {
    using ExceptionAdapter::ExceptionAdapter;
};
struct OverflowException : ExceptionAdapter<std::overflow_error> {
    using ExceptionAdapter::ExceptionAdapter;
};
struct UnderflowException : ExceptionAdapter<std::underflow_error> {
    using ExceptionAdapter::ExceptionAdapter;
};
struct RangeException : ExceptionAdapter<std::range_error> {
    using ExceptionAdapter::ExceptionAdapter;
};
struct LogicException : ExceptionAdapter<std::logic_error> {
    using ExceptionAdapter::ExceptionAdapter;
};
struct DomainException : ExceptionAdapter<std::domain_error> {
    using ExceptionAdapter::ExceptionAdapter;
};
struct InvalidArgumentException : ExceptionAdapter<std::invalid_argument> {
    using ExceptionAdapter::ExceptionAdapter;
};
struct LengthException : ExceptionAdapter<std::length_error> {
    using ExceptionAdapter::ExceptionAdapter;
};
struct OutOfRangeException : ExceptionAdapter<std::out_of_range> {
    using ExceptionAdapter::ExceptionAdapter;
};
struct BadAllocException : ExceptionAdapter<std::bad_alloc> {
    using ExceptionAdapter::ExceptionAdapter;
};
struct BadTypeidException : ExceptionAdapter<std::bad_typeid> {
    using ExceptionAdapter::ExceptionAdapter;
};
struct BadCastException : ExceptionAdapter<std::bad_cast> {
    using ExceptionAdapter::ExceptionAdapter;
};

/// An empty `SmartPointer` was dereferenced.
struct NullPointerException : RuntimeException {
    using RuntimeException::RuntimeException;
};

/// Something is missing, too small or unobtainable. On purpose no `DeviceDriverException`.
struct ResourceException : RuntimeException {
    using RuntimeException::RuntimeException;
};

}  // namespace Corvane::Utilities::Exceptions

namespace Corvane {
using Utilities::Exceptions::ResourceException;
using Utilities::Exceptions::RuntimeException;
}  // namespace Corvane

struct DeviceDriverException : Corvane::RuntimeException {
    using RuntimeException::RuntimeException;
};

/// A USB failure, or no instrument.
struct IOException : DeviceDriverException {
    using DeviceDriverException::DeviceDriverException;
};

/// Invalid configuration, raw or measurement data.
struct DataException : DeviceDriverException {
    using DeviceDriverException::DeviceDriverException;
};

/// A calculation, or a check on its result, failed.
struct CalculationException : DeviceDriverException {
    using DeviceDriverException::DeviceDriverException;
};
