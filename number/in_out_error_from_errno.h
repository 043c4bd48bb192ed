#pragma once

#include "exceptions.h"

// The failure that a system error number stands for: a not-found name is "File not found", a bad
// path "Invalid filename", a full descriptor table "Too many open files", a refusal to open for
// writing "File access denied"; any other number is shown as "I/O error <number>".
EInOutError InOutErrorFromErrno(int errorNumber);
