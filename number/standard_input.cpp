#include "standard_input.h"

#include <cerrno>

#include <fcntl.h>
#include <unistd.h>

void ReserveStandardInput()
{
    if (fcntl(STDIN_FILENO, F_GETFD) != -1 || errno != EBADF)
        return;
    // The lowest free descriptor is 0, so this lands there.
    const int devNull = open("/dev/null", O_RDONLY);
    if (devNull > STDIN_FILENO) {
        dup2(devNull, STDIN_FILENO);
        close(devNull);
    }
}
