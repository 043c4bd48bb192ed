/*
 * Handles a modal box from inside the box's own event loop: a repeating timer looks for an active
 * QMessageBox, records it, runs the caller's hook and then dismisses it, so the blocked code can
 * go on.
 */
#include "modal_box_watch.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QTest>
#include <QTextDocument>

#include <utility>

namespace {

// The text as the reader sees it, after any markup in it has been rendered.
QString ShownText(const QLabel& label)
{
    const Qt::TextFormat format = label.textFormat();
    // Mirrors QLabel's own choice under AutoText: a 7 in bold tags comes back as a bare 7 there,
    // but with its tags under PlainText.
    if (format == Qt::PlainText || (format == Qt::AutoText && !Qt::mightBeRichText(label.text())))
        return label.text();
    QTextDocument document;
    document.setHtml(label.text());
    return document.toPlainText();
}

} // namespace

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
    const auto* label = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
    Seen seen{box->windowTitle(), label ? ShownText(*label) : QString(), box->icon(), {}};
    for (QAbstractButton* button : box->buttons())
        seen.buttons << button->text();
    boxes_ << seen;
    if (whileUp_)
        whileUp_();
    // A box without an OK button is rejected instead, or it would stay up and keep the test
    // waiting.
    if (QAbstractButton* ok = box->button(QMessageBox::Ok))
        QTest::mouseClick(ok, Qt::LeftButton);
    else
        box->reject();
}
