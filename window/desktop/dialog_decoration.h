#pragma once

class QDialog;
class QMargins;

// Frames the dialog as the desktop frames its own dialogs. On X11 the window manager draws the
// frame, in the desktop's theme, from the hints Qt sets on a modal dialog: its type, the window it
// is transient for, its modal state, and Motif functions without minimise and maximise; nothing
// is added to them. Where Qt draws the frame itself (Wayland), its one decoration would give the
// dialog minimise and maximise and crowd its title, so the dialog goes without it and draws a
// title bar of its own inside its top edge: its title whole and one close button.
void DecorateAsDialog(QDialog& dialog);

// The width the dialog needs for its title to show whole in the caption of the given frame, beside
// the caption's icon and up to three buttons, each taken as wide as the caption is tall.
int CaptionWidth(const QDialog& dialog, const QMargins& frame);
