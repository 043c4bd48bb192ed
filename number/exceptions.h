#pragma once

#include <stdexcept>
#include <string>

// The failures a read request raises. Each carries the message the user is shown.
class Exception : public std::runtime_error {
public:
    explicit Exception(const std::string& message) : std::runtime_error(message) {}

    std::string Message() const { return what(); }
};

// A file operation failed. The code is a system error number, or 100 for a short read.
class EInOutError : public Exception {
public:
    explicit EInOutError(int errorCode);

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
