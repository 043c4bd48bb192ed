#include "window/spare_descriptor.h"

#include <fcntl.h>
#include <unistd.h>

TSpareDescriptor::TSpareDescriptor()
{
    Take();
}

TSpareDescriptor::~TSpareDescriptor()
{
    Free();
}

void TSpareDescriptor::Take()
{
    if (descriptor_ < 0)
        descriptor_ = open("/dev/null", O_RDONLY | O_CLOEXEC);
}

void TSpareDescriptor::Free()
{
    if (descriptor_ >= 0)
        close(descriptor_);
    descriptor_ = -1;
}

TSpareDescriptor::ScopedRelease::ScopedRelease(TSpareDescriptor& spare) : spare_(spare)
{
    spare_.Free();
}

TSpareDescriptor::ScopedRelease::~ScopedRelease()
{
    spare_.Take();
}
