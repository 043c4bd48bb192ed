#pragma once

#include <QWidget>

class QDialog;

// Where the desktop's frame would give a dialog minimise and maximise buttons and crowd its title
// (Qt's own decorations on Wayland, which draw them on every window, and Openbox, which gives them
// to every dialog whatever it asks), the dialog goes without that title bar, keeping at most a
// border, and draws a title bar of its own inside its top edge: its title whole and one close
// button. Elsewhere the desktop frames it as a dialog already, and nothing changes.
void FrameAsDialog(QDialog& dialog);

// The title bar such a dialog draws: the dialog's title and a close button that does what the
// desktop's close button does. Pressed anywhere else, it moves the dialog.
class TDialogTitleBar : public QWidget {
    Q_OBJECT

public:
    explicit TDialogTitleBar(QDialog& dialog);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    QRect CloseButton() const;
    void SetCloseHovered(bool hovered);

    QDialog& dialog_;
    bool closeHovered_ = false;
    bool closePressed_ = false;
};
