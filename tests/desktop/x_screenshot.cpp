// Writes what an X display shows as a binary PPM picture, for tests that look at colours on screen
// and for the picture a failing test leaves behind.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstdlib>
#include <fstream>
#include <iostream>

namespace {

// The share of `pixel` that `mask` selects, scaled to 0..255.
unsigned char Channel(unsigned long pixel, unsigned long mask)
{
    if (mask == 0)
        return 0;
    int shift = 0;
    while (((mask >> shift) & 1) == 0)
        ++shift;
    const unsigned long maximum = mask >> shift;
    return static_cast<unsigned char>(((pixel & mask) >> shift) * 255 / maximum);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::cerr << "usage: x_screenshot FILE.ppm\n";
        return EXIT_FAILURE;
    }
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        std::cerr << "x_screenshot: cannot open the display\n";
        return EXIT_FAILURE;
    }
    const Window root = DefaultRootWindow(display);
    XWindowAttributes attributes;
    XGetWindowAttributes(display, root, &attributes);
    XImage* image = XGetImage(display, root, 0, 0, static_cast<unsigned>(attributes.width),
                              static_cast<unsigned>(attributes.height), AllPlanes, ZPixmap);
    if (image == nullptr) {
        std::cerr << "x_screenshot: cannot read the screen\n";
        return EXIT_FAILURE;
    }
    std::ofstream out(argv[1], std::ios::binary);
    out << "P6\n" << image->width << ' ' << image->height << "\n255\n";
    for (int y = 0; y < image->height; ++y) {
        for (int x = 0; x < image->width; ++x) {
            const unsigned long pixel = XGetPixel(image, x, y);
            const unsigned char rgb[] = {Channel(pixel, image->red_mask), Channel(pixel, image->green_mask),
                                         Channel(pixel, image->blue_mask)};
            out.write(reinterpret_cast<const char*>(rgb), sizeof rgb);
        }
    }
    XDestroyImage(image);
    XCloseDisplay(display);
    return out ? EXIT_SUCCESS : EXIT_FAILURE;
}
