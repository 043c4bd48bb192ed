#include "number/standard_input.h"
#include "window/application.h"
#include "window/desktop/desktop.h"
#include "window/form1.h"

#include <cerrno>
#include <cstdio>

int main(int /*argc*/, char* argv[])
{
    ReserveStandardInput();
    if (!DisplayReachable()) {
        std::fprintf(
            stderr, "%s: no display to open the window on (DISPLAY or WAYLAND_DISPLAY is unset or cannot be reached)\n",
            program_invocation_short_name);
        return 1;
    }
    TApplication application(argv[0]);
    TForm1* Form1 = nullptr;
    application.CreateForm(Form1);
    return application.Run();
}
