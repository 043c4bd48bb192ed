#pragma once

#include <QMessageBox>

#include <optional>

class TSpareDescriptor;

// The platform's error box, a message box that always fits its screen with its buttons in reach.
// A message too long for that is shown as far as it fits, cut with "…"; the box's text stays whole
// for a screen reader, and Ctrl+C copies it whole.
class TErrorBox : public QMessageBox {
    Q_OBJECT

public:
    // Shows message, a point added, as plain text under title, with the stop icon and one OK
    // button, framed as the desktop frames its dialogs over owner's window; it blocks every window
    // of the application until OK is pressed, then the window that was active is again. The spare
    // is let go while the box is up, so that a box comes up when every descriptor is taken too;
    // on Wayland, where a box cannot be drawn without descriptors, one that finds none free even
    // so is written to standard error instead, and the loop ends with 1.
    static void Show(const QString& title, const QString& message, QWidget* owner, TSpareDescriptor& spare);

protected:
    bool event(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    TErrorBox(const QString& title, const QString& text, QWidget* owner);

    void FitToScreen();
    // The largest area the box can take on its screen, inside the frame the desktop puts around it.
    QRect AvailableClientArea();
    // Narrows the box to that area where Qt made it wider; true where it did.
    bool NarrowToAvailableArea();
    // Narrows the box so, or widens it to the width its title needs in the desktop's caption where
    // Qt made it narrower; true where it did either.
    bool FitWidthToScreenAndTitle();
    // Sizes the box to the width, and to the height its layout needs there; true where it changed.
    // The box is measured by the fixed size it was given, as Qt and this class give one at every
    // sizing: its geometry can for a while hold an earlier size that the window manager reports
    // (e2e_frame_openbox), and a box widened from that one is left narrower than its text.
    bool SizeToWidth(int boxWidth);
    // Moves the box where its frame would stand past the area it can take.
    void KeepFrameOnScreen();

    QString whole_;
    QString shown_;
    std::optional<QMargins> frame_;
};
