#include "error_box.h"

#include <QApplication>
#include <QMessageBox>
#include <QPointer>

void ShowErrorBox(QWidget* owner, const QString& caption, const QString& text)
{
    const QPointer<QWidget> wasActive = QApplication::activeWindow();
    QMessageBox box(QMessageBox::Critical, caption, text, QMessageBox::Ok, owner);
    // A typed file name or position is shown as typed, never read as markup.
    box.setTextFormat(Qt::PlainText);
    box.setWindowModality(Qt::ApplicationModal);
    box.exec();
    // Not every desktop hands the activation back when a box closes, and without a window
    // manager nothing does.
    if (wasActive)
        wasActive->activateWindow();
}
