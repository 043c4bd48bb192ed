#pragma once

// A program started with standard input closed would hand descriptor 0 to the first file or socket
// that a library opens, and an empty file name would then read that as the number file. Holding
// /dev/null there keeps the empty name meaning standard input: a stream with no length to count.
// Call before anything else opens a descriptor.
void ReserveStandardInput();
