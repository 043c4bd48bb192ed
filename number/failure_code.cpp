/*
 * Sorts system error numbers into named codes, several of which take more than one number. Any
 * other number is kept with a null message, which tells Message to build the text from the number.
 */
#include "failure_code.h"

#include <cerrno>

TFailureCode TFailureCode::FromErrno(int errorNumber)
{
    switch (errorNumber) {
    case ENOENT:
        return FileNotFound;
    case ENOTDIR:
    case ENAMETOOLONG:
        return InvalidFilename;
    case EMFILE:
    case ENFILE:
        return TooManyOpenFiles;
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR:
    case ETXTBSY:
        return FileAccessDenied;
    default:
        return TFailureCode(errorNumber, nullptr);
    }
}

std::string TFailureCode::Message() const
{
    return message_ ? message_ : "I/O error " + std::to_string(number_);
}
