#include "window/spare_descriptor.h"

#include <fcntl.h>
#include <unistd.h>

TSpareDescriptor::TSpareDescriptor()
{
    descriptors_.fill(-1);
    Take();
}

TSpareDescriptor::~TSpareDescriptor()
{
    Free();
}

void TSpareDescriptor::Take()
{
    for (int& descriptor : descriptors_)
        if (descriptor < 0)
            descriptor = open("/dev/null", O_RDONLY | O_CLOEXEC);
}

void TSpareDescriptor::Free()
{
    for (int& descriptor : descriptors_) {
        if (descriptor >= 0)
            close(descriptor);
        descriptor = -1;
    }
}

TSpareDescriptor::ScopedRelease::ScopedRelease(TSpareDescriptor& spare) : spare_(spare)
{
    spare_.Free();
}

TSpareDescriptor::ScopedRelease::~ScopedRelease()
{
    spare_.Take();
}
