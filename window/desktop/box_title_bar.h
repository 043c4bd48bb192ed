#pragma once

#include <QWidget>

class QDialog;

// The title bar the error box draws where the desktop's frame would not do (PrepareDialog in desktop.h): the box's
// title and a close button that does what the desktop's close button does. Pressed anywhere else, it moves the box.
class TBoxTitleBar : public QWidget {
    Q_OBJECT

public:
    explicit TBoxTitleBar(QDialog& dialog);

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
