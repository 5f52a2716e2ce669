#pragma once

#include <string>
#include <typeinfo>

#include <gtest/gtest.h>

namespace Testing {

template <typename Exception, typename Action>
testing::AssertionResult ThrowsExactly(Action action, const std::string& message) {
    try {
        action();
    } catch (const std::exception& error) {
        if (typeid(error) == typeid(Exception) && error.what() == message) {
            return testing::AssertionSuccess();
        }
        return testing::AssertionFailure()
               << "it throws " << typeid(error).name() << " \"" << error.what() << '"';
    }
    return testing::AssertionFailure() << "it throws nothing";
}

}  // namespace Testing

/// Expects an exception of exactly that class, since retries and error codes go by class, and that message.
#define EXPECT_FAILURE(expression, Exception, message) \
    EXPECT_TRUE(::Testing::ThrowsExactly<Exception>([&] { static_cast<void>(expression); }, message))
