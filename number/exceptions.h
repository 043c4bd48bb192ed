#pragma once

#include "failure_code.h"

#include <stdexcept>
#include <string>

// The failures a read request raises. Each carries the message the user is shown.
class Exception : public std::runtime_error {
public:
    explicit Exception(const std::string& message) : std::runtime_error(message), message_(message) {}

    // The whole message; what() would stop at a NUL typed into a position text.
    std::string Message() const { return message_; }

private:
    std::string message_;
};

// A file operation failed. It carries the failure code's number and its text.
class EInOutError : public Exception {
public:
    explicit EInOutError(const TFailureCode& code) : Exception(code.Message()), errorCode_(code.Number()) {}

    int ErrorCode() const noexcept { return errorCode_; }

private:
    int errorCode_;
};

// A text is not a number.
class EConvertError : public Exception {
public:
    using Exception::Exception;
};

// The one failure that is never shown.
class EAbort : public Exception {
public:
    using Exception::Exception;
};
