#pragma once

#include <QMessageBox>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <functional>

// Watches for the application's modal box while a test presses something that may show one. It
// notes what the box shows, lets the test look around while the box is up, and presses OK.
class ModalBoxWatch {
public:
    struct Seen {
        QString title;
        QString text; // as shown, markup rendered
        QMessageBox::Icon icon = QMessageBox::NoIcon;
        QStringList buttons;
    };

    // whileUp runs with the box on the screen, before OK is pressed.
    explicit ModalBoxWatch(std::function<void()> whileUp = {});

    // The boxes seen so far, in order.
    const QList<Seen>& Boxes() const { return boxes_; }

private:
    void Poll();

    std::function<void()> whileUp_;
    QList<Seen> boxes_;
    QTimer poll_;
};
