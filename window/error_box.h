#pragma once

#include <QMessageBox>

// The platform's error box, a message box that always fits its screen with its buttons in reach.
// A message too long for that is shown as far as it fits, cut with "…"; the box's text stays whole
// for a screen reader, and Ctrl+C copies it whole.
class TErrorBox : public QMessageBox {
    Q_OBJECT

public:
    TErrorBox(Icon icon, const QString& title, const QString& text, StandardButtons buttons, QWidget* parent);

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void FitToScreen();

    QString whole_;
    QString shown_;
};
