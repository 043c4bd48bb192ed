#include "number/standard_input.h"
#include "window/application.h"
#include "window/desktop/desktop.h"
#include "window/form1.h"

#include <cerrno>
#include <cstdio>

#include <sys/resource.h>

int main(int /*argc*/, char* argv[])
{
    ReserveStandardInput();
    if (!DescriptorsFree(WindowDescriptors)) {
        rlimit limit{};
        getrlimit(RLIMIT_NOFILE, &limit);
        std::fprintf(stderr, "%s: too few file descriptors free to open the window (it needs %d; ulimit -n is %llu)\n",
                     program_invocation_short_name, WindowDescriptors, static_cast<unsigned long long>(limit.rlim_cur));
        return 1;
    }
    if (!DisplayReachable()) {
        std::fprintf(
            stderr, "%s: no display to open the window on (DISPLAY or WAYLAND_DISPLAY is unset or cannot be reached)\n",
            program_invocation_short_name);
        return 1;
    }
    PaintWithoutSharedMemory();
    TApplication application(argv[0]);
    TForm1* Form1 = nullptr;
    application.CreateForm(Form1);
    return application.Run();
}
