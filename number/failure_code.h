#pragma once

#include <string>

// Why a file operation failed, and so the text the user reads for it. Each named code has a text of
// its own. Any other system error keeps its number and reads "I/O error <number>", even where that
// number equals a named code's, as EIO (5) and ENETDOWN (100) do on Linux: that is why a code comes
// from a system error only through FromErrno, never from a bare number.
class TFailureCode {
public:
    static const TFailureCode FileNotFound;
    static const TFailureCode InvalidFilename; // a bad path, or a folder that does not exist
    static const TFailureCode TooManyOpenFiles;
    static const TFailureCode FileAccessDenied;    // among others, a file that may not be written
    static const TFailureCode ReadBeyondEndOfFile; // a read that delivered less than a whole record
    static const TFailureCode DiskFull;            // belongs to writing: no read gives it
    static const TFailureCode InvalidNumericInput; // belongs to text input: no read gives it

    // The code a system error number stands for; a number with no named code stays as it is.
    static TFailureCode FromErrno(int errorNumber);

    // What EInOutError::ErrorCode reports: the named code's number, or the system error number.
    constexpr int Number() const noexcept { return number_; }
    std::string Message() const;

private:
    constexpr TFailureCode(int number, const char* message) : number_(number), message_(message) {}

    int number_;
    const char* message_; // null for a system error that has no named code
};

inline constexpr TFailureCode TFailureCode::FileNotFound{2, "File not found"};
inline constexpr TFailureCode TFailureCode::InvalidFilename{3, "Invalid filename"};
inline constexpr TFailureCode TFailureCode::TooManyOpenFiles{4, "Too many open files"};
inline constexpr TFailureCode TFailureCode::FileAccessDenied{5, "File access denied"};
inline constexpr TFailureCode TFailureCode::ReadBeyondEndOfFile{100, "Read beyond end of file"};
inline constexpr TFailureCode TFailureCode::DiskFull{101, "Disk full"};
inline constexpr TFailureCode TFailureCode::InvalidNumericInput{106, "Invalid numeric input"};
