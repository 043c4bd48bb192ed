#include "modal_box_watch.h"

#include <QAbstractButton>
#include <QApplication>
#include <QTest>

#include <utility>

ModalBoxWatch::ModalBoxWatch(std::function<void()> whileUp) : whileUp_(std::move(whileUp))
{
    QObject::connect(&poll_, &QTimer::timeout, [this] { Poll(); });
    poll_.start(5);
}

void ModalBoxWatch::Poll()
{
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (!box || !box->isVisible())
        return;
    Seen seen{box->windowTitle(), box->text(), box->icon(), {}};
    for (QAbstractButton* button : box->buttons())
        seen.buttons << button->text();
    boxes_ << seen;
    if (whileUp_)
        whileUp_();
    if (QAbstractButton* ok = box->button(QMessageBox::Ok))
        QTest::mouseClick(ok, Qt::LeftButton);
    else
        box->reject();
}
