#pragma once

#include <QMargins>
#include <QRect>

#include <functional>

class QDialog;
class QWidget;

// What the window asks of the desktop it runs on, whatever that is: an X11 window manager, a
// Wayland compositor, or nothing at all (offscreen). The desktop is told apart once; each side
// speaks the protocols every desktop of its kind reads, never a desktop's name.

// Whether the display plugin Qt is about to open the window with has a display it can reach: the X
// server or the Wayland compositor the environment names, tried in the order Qt tries them. Without
// one, Qt would abort while the application is made, so the entry point asks first.
bool DisplayReachable();

// How many file descriptors the window needs free to come up: Qt's connection to the display, its
// event loops' wakeups, the session and accessibility buses, the fonts and plugins it reads, with
// room to spare. Where Qt cannot open one while the application is made it aborts (GLib's event
// loop) or waits for good (test_descriptor_limit.py).
constexpr int WindowDescriptors = 16;

// Whether the process can open that many descriptors now. The entry point asks for the window's
// before Qt starts.
bool DescriptorsFree(int count);

// Has Qt's X plugin send the window's pixels over the connection to the X server. Its shared memory
// comes from the X server as a descriptor, which the kernel drops where none is free, and Qt then
// waits for it for good: when the window or an error box is first painted, or resized. Call before
// the application is made.
void PaintWithoutSharedMemory();

// How many descriptors a new dialog's buffer takes for a moment on Wayland: its shared memory, and
// the copy the Wayland library sends of it. Without them the connection fails and the program ends.
constexpr int DialogBufferDescriptors = 2;

// Whether a new dialog can be drawn now: on Wayland, whether its buffer's descriptors are free;
// elsewhere painting needs none.
bool DialogBufferDescriptorsFree();

// Sizes the window, not yet shown, to the client area that the classic frame at outer leaves, its
// corner at outer's: the window as it is stored, and as it stays where nothing frames it. The X
// window manager is asked for its frame at once, so that its answer can come while the rest of the
// window is made.
void AskForFrame(QWidget& window, const QRect& outer);

// Shows the window for the first time with its outer frame, whoever draws it, at outer, as far as
// its controls leave room. The answer of the X window manager is taken before the window is mapped,
// so that the first picture has its size; after that, each frame the window manager publishes is
// followed until the window has its place: until the user first moves or resizes it, or the frame
// it publishes stops changing.
void ShowInFrame(QWidget& window, const QRect& outer);

// Frames the dialog as the desktop frames its own modal dialogs over its owner's window. On X11 the
// window manager draws the frame, in the desktop's theme, from the hints Qt sets on a modal dialog:
// its type, the window it is transient for, its modal state, and Motif functions without minimise
// and maximise; nothing is added to them. On Wayland, where Qt draws the frame itself, its one
// decoration would give the dialog minimise and maximise and crowd its title, so the dialog goes
// without it and draws a title bar of its own inside its top edge, its title whole and one close
// button; and the compositor is told the dialog is modal where it can be told.
void PrepareDialog(QDialog& dialog);

// The frame the desktop puts around the dialog, made but not yet shown, in the dialog's own pixels:
// the X window manager's answer; where it does not answer, the frame it published around the
// owner's window; where none tells, room for a title bar. The dialog's available area is its
// screen's inside this frame.
QMargins DialogFrame(QDialog& dialog);

// The width the dialog needs for its title to show whole in the caption of the given frame, beside
// the caption's icon and up to three buttons, each taken as wide as the caption is tall.
int CaptionWidth(const QDialog& dialog, const QMargins& frame);

// The desktop's bell, for the beep that ends a successful read; call once the application exists.
// On X11 it is the X bell, which X11 desktops route to their own alert sound. Qt rings nothing on
// Wayland, so there it is the sound theme's bell event played through the session's sound server,
// as desktop programs ring it there. Never both; a bell that cannot sound stays silent.
std::function<void()> DesktopBell();

// Sends the desktop at once what the application has asked of it, for a cursor set while a request
// keeps the loop from running. Qt's X plugin sends each change as it is made; its Wayland plugin
// queues them and sends them only from the loop, with the one that undoes them.
void SendToDesktopNow();

// Ends the process with exitCode at once where the display plugin's own teardown can hang (Qt's
// Wayland plugin); elsewhere it returns, and the program ends as usual. For when the message loop
// is over: nothing that teardown does is left for anyone to see.
void EndBeforeDisplayTeardown(int exitCode);
