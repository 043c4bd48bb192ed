#pragma once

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

// A file operation failed. The code is a system error number, or 100 for a short read.
class EInOutError : public Exception {
public:
    // The message belongs to the code: "File not found" for 2, "I/O error 11" for 11, and so on.
    explicit EInOutError(int errorCode);

    // A system error number that stands for none of the table's failures, shown as "I/O error <n>"
    // even where n happens to be one of the table's codes (EIO is 5, ENETDOWN is 100 on Linux).
    static EInOutError ForOtherSystemError(int errorNumber);

    int ErrorCode() const noexcept { return errorCode_; }

private:
    EInOutError(int errorCode, const std::string& message);

    int errorCode_;
};

// The code of a read that delivered fewer bytes than a whole record.
inline constexpr int ReadBeyondEndOfFileCode = 100;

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
