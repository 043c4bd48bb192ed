/*
 * Builds the text of an I/O failure from its number. The one-argument constructor looks the number
 * up among the named codes, while ForOtherSystemError skips that table, so system error 5 reads
 * "I/O error 5" and not "File access denied".
 */
#include "exceptions.h"

namespace {

std::string OtherCodeMessage(int errorCode)
{
    return "I/O error " + std::to_string(errorCode);
}

std::string MessageForCode(int errorCode)
{
    switch (errorCode) {
    case 2: return "File not found";
    case 3: return "Invalid filename";
    case 4: return "Too many open files";
    case 5: return "File access denied";
    case ReadBeyondEndOfFileCode: return "Read beyond end of file";
    case 101: return "Disk full";
    case 106: return "Invalid numeric input";
    default: return OtherCodeMessage(errorCode);
    }
}

} // namespace

EInOutError::EInOutError(int errorCode) : EInOutError(errorCode, MessageForCode(errorCode)) {}

EInOutError::EInOutError(int errorCode, const std::string& message)
    : Exception(message), errorCode_(errorCode)
{
}

EInOutError EInOutError::ForOtherSystemError(int errorNumber)
{
    return EInOutError(errorNumber, OtherCodeMessage(errorNumber));
}
