#include "number/exceptions.h"
#include "number/failure_code.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <type_traits>

namespace {

// A bare number, a system error number above all, is no failure code: EInOutError(EIO) would
// otherwise read "File access denied".
static_assert(!std::is_constructible_v<EInOutError, int>);
static_assert(!std::is_constructible_v<TFailureCode, int>);

struct NamedCode {
    TFailureCode code;
    int number;
    const char* message;
};

TEST(FailureCode, EachNamedCodeHasItsOwnText)
{
    // clang-format off
    const NamedCode rows[] = {
        {TFailureCode::FileNotFound, 2, "File not found"},
        {TFailureCode::InvalidFilename, 3, "Invalid filename"},
        {TFailureCode::TooManyOpenFiles, 4, "Too many open files"},
        {TFailureCode::FileAccessDenied, 5, "File access denied"},
        {TFailureCode::ReadBeyondEndOfFile, 100, "Read beyond end of file"},
        {TFailureCode::DiskFull, 101, "Disk full"},
        {TFailureCode::InvalidNumericInput, 106, "Invalid numeric input"},
    };
    // clang-format on
    for (const auto& row : rows) {
        const EInOutError failure(row.code);
        EXPECT_EQ(failure.Message(), row.message) << "code " << row.number;
        EXPECT_STREQ(failure.what(), row.message) << "code " << row.number;
        EXPECT_EQ(failure.ErrorCode(), row.number);
    }
}

struct ErrnoFailure {
    const char* name;
    int errorNumber;
    int code;
    const char* message;
};

// The Linux numbers of EIO, ENETDOWN, ENETUNREACH and EISCONN equal named codes; they must still
// read as what they are.
TEST(FailureCodeFromErrno, MapsTheSystemNumberToTheCodeAndMessage)
{
    // clang-format off
    const ErrnoFailure rows[] = {
        {"ENOENT", ENOENT, 2, "File not found"},
        {"ENOTDIR", ENOTDIR, 3, "Invalid filename"},
        {"ENAMETOOLONG", ENAMETOOLONG, 3, "Invalid filename"},
        {"EMFILE", EMFILE, 4, "Too many open files"},
        {"ENFILE", ENFILE, 4, "Too many open files"},
        {"EACCES", EACCES, 5, "File access denied"},
        {"EPERM", EPERM, 5, "File access denied"},
        {"EROFS", EROFS, 5, "File access denied"},
        {"EISDIR", EISDIR, 5, "File access denied"},
        {"ETXTBSY", ETXTBSY, 5, "File access denied"},
        {"EAGAIN", EAGAIN, EAGAIN, "I/O error 11"},
        {"EIO", EIO, EIO, "I/O error 5"},
        {"ESRCH", ESRCH, ESRCH, "I/O error 3"},
        {"ENETDOWN", ENETDOWN, ENETDOWN, "I/O error 100"},
        {"ENETUNREACH", ENETUNREACH, ENETUNREACH, "I/O error 101"},
        {"EISCONN", EISCONN, EISCONN, "I/O error 106"},
        {"ELOOP", ELOOP, ELOOP, "I/O error 40"},
        {"EBADF", EBADF, EBADF, "I/O error 9"},
        {"ENXIO", ENXIO, ENXIO, "I/O error 6"},
        {"EADDRNOTAVAIL", EADDRNOTAVAIL, EADDRNOTAVAIL, "I/O error 99"},
        {"ENETRESET", ENETRESET, ENETRESET, "I/O error 102"},
        {"zero", 0, 0, "I/O error 0"},
        {"negative", -1, -1, "I/O error -1"},
    };
    // clang-format on
    for (const auto& row : rows) {
        const EInOutError failure(TFailureCode::FromErrno(row.errorNumber));
        EXPECT_EQ(failure.ErrorCode(), row.code) << row.name;
        EXPECT_EQ(failure.Message(), row.message) << row.name;
        EXPECT_STREQ(failure.what(), row.message) << row.name;
    }
}

} // namespace
