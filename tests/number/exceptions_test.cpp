#include "exceptions.h"
#include "in_out_error_from_errno.h"

#include <gtest/gtest.h>

#include <cerrno>

namespace {

struct TCodeMessage {
    int code;
    const char* message;
};

TEST(InOutErrorMessage, EachCodeHasItsOwnText)
{
    const TCodeMessage rows[] = {
        {2, "File not found"},
        {3, "Invalid filename"},
        {4, "Too many open files"},
        {5, "File access denied"},
        {100, "Read beyond end of file"},
        {101, "Disk full"},
        {106, "Invalid numeric input"},
        {0, "I/O error 0"},
        {1, "I/O error 1"},
        {6, "I/O error 6"},
        {11, "I/O error 11"},
        {99, "I/O error 99"},
        {102, "I/O error 102"},
        {-1, "I/O error -1"},
    };
    for (const auto& row : rows) {
        const EInOutError failure(row.code);
        EXPECT_EQ(failure.Message(), row.message) << "code " << row.code;
        EXPECT_STREQ(failure.what(), row.message) << "code " << row.code;
        EXPECT_EQ(failure.ErrorCode(), row.code);
    }
}

struct TErrnoFailure {
    const char* name;
    int errorNumber;
    int code;
    const char* message;
};

// The Linux numbers of EIO, ENETDOWN, ENETUNREACH and EISCONN equal codes of the table; they must
// still read as what they are.
TEST(InOutErrorFromErrno, MapsTheSystemNumberToTheCodeAndMessage)
{
    const TErrnoFailure rows[] = {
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
    };
    for (const auto& row : rows) {
        const EInOutError failure = InOutErrorFromErrno(row.errorNumber);
        EXPECT_EQ(failure.ErrorCode(), row.code) << row.name;
        EXPECT_EQ(failure.Message(), row.message) << row.name;
    }
}

} // namespace
