/*
 * Maps system error numbers to the codes EInOutError has texts for. The rest bypass that lookup,
 * so EIO, 5 on Linux, isn't shown as code 5.
 */
#include "in_out_error_from_errno.h"

#include <cerrno>

EInOutError InOutErrorFromErrno(int errorNumber)
{
    switch (errorNumber) {
    case ENOENT:
        return EInOutError(2);
    case ENOTDIR:
    case ENAMETOOLONG:
        return EInOutError(3);
    case EMFILE:
    case ENFILE:
        return EInOutError(4);
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR:
    case ETXTBSY:
        return EInOutError(5);
    default:
        return EInOutError::ForOtherSystemError(errorNumber);
    }
}
