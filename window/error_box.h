#pragma once

#include <QMessageBox>

#include <optional>

// The platform's error box, a message box that always fits its screen with its buttons in reach.
// A message too long for that is shown as far as it fits, cut with "…"; the box's text stays whole
// for a screen reader, and Ctrl+C copies it whole.
class TErrorBox : public QMessageBox {
    Q_OBJECT

public:
    TErrorBox(Icon icon, const QString& title, const QString& text, StandardButtons buttons, QWidget* parent);

protected:
    bool event(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void FitToScreen();
    // The screen's room for the box within the frame the desktop puts around it.
    QRect Room();
    // Narrows the box to the room where Qt made it wider; true where it did.
    bool NarrowToRoom();
    // Narrows the box so, or widens it to the width its title needs in the desktop's caption where
    // Qt made it narrower; true where it did either.
    bool FitWidthToRoom();
    // Sizes the box to the width, and to the height its layout needs there; true where it changed.
    // The box is measured by the fixed size it was given, as Qt and this class give one at every
    // sizing: its geometry can for a while hold an earlier size that the window manager reports
    // (e2e_frame_openbox), and a box widened from that one is left narrower than its text.
    bool SizeToWidth(int boxWidth);

    QString whole_;
    QString shown_;
    std::optional<QMargins> frame_;
};
