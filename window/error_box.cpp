#include "window/error_box.h"

#include <QAbstractButton>
#include <QClipboard>
#include <QGuiApplication>
#include <QHash>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QScreen>
#include <QStyle>

namespace {

// The style makes new icons for the standard buttons of every box, and the pixmap cache keeps the
// picture drawn of each under that icon's own key until its 10 MiB are full: 1.7 KiB a box. The
// icons of the first box serve every later one, which then finds their pictures in the cache. The
// application owns them, so they go while the pixmaps' machinery is still there.
QIcon KeptIcon(QMessageBox::StandardButton button, const QIcon& made)
{
    struct Kept : QObject {
        using QObject::QObject;
        QHash<int, QIcon> icons;
    };
    static QPointer<Kept> kept;
    if (!kept)
        kept = new Kept(QCoreApplication::instance());
    auto icon = kept->icons.find(button);
    if (icon == kept->icons.end())
        icon = kept->icons.insert(button, made);
    return *icon;
}

// The first `characters` UTF-16 units of text, never half of a pair, marked as cut.
QString CutText(const QString& text, qsizetype characters)
{
    if (characters > 0 && text[characters - 1].isHighSurrogate())
        --characters;
    return text.first(characters) + u'…';
}

} // namespace

TErrorBox::TErrorBox(Icon icon, const QString& title, const QString& text, StandardButtons buttons, QWidget* parent)
    : QMessageBox(icon, title, text, buttons, parent)
{
    for (QAbstractButton* button : this->buttons())
        button->setIcon(KeptIcon(standardButton(button), button->icon()));
}

void TErrorBox::showEvent(QShowEvent* event)
{
    FitToScreen();
    // Sizes the box to the text it now holds, and places it.
    QMessageBox::showEvent(event);
}

void TErrorBox::keyPressEvent(QKeyEvent* event)
{
    if (event->matches(QKeySequence::Copy)) {
        QGuiApplication::clipboard()->setText(whole_);
        return;
    }
    QMessageBox::keyPressEvent(event);
}

void TErrorBox::FitToScreen()
{
    // A text set since the box was last shown is the whole message.
    if (text() != shown_)
        whole_ = text();
    const QRect room = screen()->availableGeometry();
    // The frame a window manager puts around the box is not known before it is shown; room is left
    // for a title bar.
    const int titleBar = style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, this);
    const auto fits = [&] { return width() <= room.width() && height() + titleBar <= room.height(); };

    // The box is visible now, so each text it is given sizes it at once.
    setText(whole_);
    if (!fits()) {
        // The longest start of the message that fits; none of it always does.
        qsizetype fitting = 0;
        qsizetype tooLong = whole_.size();
        // The box grows about as its text does, so twice the share of the text that would fit is
        // likely too long, and each try lays out no more than that.
        const qsizetype likelyTooLong = 2 * whole_.size() * (room.height() - titleBar) / height() + 1;
        if (likelyTooLong < tooLong) {
            setText(CutText(whole_, likelyTooLong));
            (fits() ? fitting : tooLong) = likelyTooLong;
        }
        while (tooLong - fitting > 1) {
            const qsizetype middle = fitting + (tooLong - fitting) / 2;
            setText(CutText(whole_, middle));
            (fits() ? fitting : tooLong) = middle;
        }
        setText(CutText(whole_, fitting));
    }
    shown_ = text();
    // A screen reader reads the label by its name, which is its text unless it is given another.
    if (auto* label = findChild<QLabel*>(QStringLiteral("qt_msgbox_label")))
        label->setAccessibleName(shown_ == whole_ ? QString() : whole_);
}
