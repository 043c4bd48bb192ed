#pragma once

class QString;
class QWidget;

// The error box: text under caption, with the stop icon and one OK button. It blocks every window
// of the application until OK is pressed, then returns.
void ShowErrorBox(QWidget* owner, const QString& caption, const QString& text);
