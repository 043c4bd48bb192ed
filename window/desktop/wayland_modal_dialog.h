#pragma once

class QDialog;

// xdg-shell lets a Wayland client say whose window a dialog is, but not that it is modal, and
// mutter places such a window beside its parent like any other, with minimise and maximise. Where
// the compositor offers GNOME's gtk_shell1, the dialog tells it, each time it is shown and before
// its first picture, that it is modal: mutter then attaches it over its parent and offers neither.
// Elsewhere nothing changes. For a modal dialog with a parent, on Wayland.
// A shim for Qt 6.4, which speaks no protocol that says a dialog is modal: it goes once Qt does.
void ShowAsModalDialog(QDialog& dialog);
