#pragma once

// The file descriptors the window needs. Where Qt cannot open one while the application is made it
// aborts (GLib's event loop) or waits for good (test_descriptor_limit.py), and a window that waits
// for one while it paints stays a frame with nothing in it.

// How many the window needs free to come up: Qt's connection to the display, its event loops'
// wakeups, the session and accessibility buses, the fonts and plugins it reads, with room to spare.
constexpr int WindowDescriptors = 16;

// How many a new window's buffer takes on Wayland, for a moment: its shared memory, and the copy
// the Wayland library sends of it. Without them the connection fails and the program ends.
constexpr int WaylandBufferDescriptors = 2;

// Whether the process can open that many descriptors now. The entry point asks for the window's
// before Qt starts.
bool DescriptorsFree(int count);

// Has Qt's X plugin send the window's pixels over the connection to the X server. Its shared memory
// comes from the X server as a descriptor, which the kernel drops where none is free, and Qt then
// waits for it for good: when the window or an error box is first painted, or resized. Call before
// the application is made.
void PaintWithoutSharedMemory();
