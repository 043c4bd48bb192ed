// The descriptors the window and its dialogs need, and the painting that needs none.
#include "window/desktop/desktop.h"

#include "window/desktop/desktop_platform.h"

#include <QByteArray>

#include <iterator>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

bool DescriptorsFree(int count)
{
    std::vector<int> opened;
    while (std::ssize(opened) < count) {
        const int descriptor = open("/dev/null", O_RDONLY | O_CLOEXEC);
        if (descriptor < 0)
            break;
        opened.push_back(descriptor);
    }
    const bool free = std::ssize(opened) == count;
    for (const int descriptor : opened)
        close(descriptor);
    return free;
}

void PaintWithoutSharedMemory()
{
    qputenv("QT_XCB_NO_MITSHM", "1");
}

bool DialogBufferDescriptorsFree()
{
    return DesktopPlatform() != TDesktopPlatform::Wayland || DescriptorsFree(DialogBufferDescriptors);
}
