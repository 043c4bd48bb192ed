#include "window/error_box.h"

#include "window/desktop/dialog_decoration.h"
#include "window/desktop/window_frame.h"

#include <QAbstractButton>
#include <QClipboard>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QHash>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QPointer>
#include <QScreen>
#include <QStyle>

#include <algorithm>

namespace {

// The style makes new icons for the standard buttons of every box, and the pixmap cache keeps the
// picture drawn of each under that icon's own key, so every box would leave its pictures behind.
// The icons of the first box serve every later one, which then finds their pictures in the cache.
// The application owns them, so they go while the pixmaps' machinery is still there.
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
    if (FitWidthToRoom()) {
        // Placed again for the size it now has, as the dialog places itself when shown.
        adjustPosition(parentWidget());
        setAttribute(Qt::WA_Moved, false);
    }
}

bool TErrorBox::event(QEvent* event)
{
    // The shown box keeps the size it was shown at. At a layout request, which comes once it is
    // shown, Qt would size it to its own width and the widening then size it back, each time sending
    // the window manager a place that can be an earlier one it reported, which leaves the box there
    // (e2e_frame_kwin_x11).
    if (event->type() == QEvent::LayoutRequest && isVisible())
        return QDialog::event(event); // NOLINT(bugprone-parent-virtual-call): past QMessageBox's sizing
    return QMessageBox::event(event);
}

void TErrorBox::keyPressEvent(QKeyEvent* event)
{
    if (event->matches(QKeySequence::Copy)) {
        QGuiApplication::clipboard()->setText(whole_);
        return;
    }
    QMessageBox::keyPressEvent(event);
}

QRect TErrorBox::Room()
{
    // Asked of the window manager before the box is first mapped; where it does not answer, the
    // frame it published around the window the box belongs to; where none tells, room is left for
    // a title bar.
    if (!frame_) {
        const QWidget* owner = parentWidget() ? parentWidget()->window() : nullptr;
        frame_ = AskedFrame(*windowHandle());
        if (!frame_ && owner && owner->windowHandle())
            frame_ = PublishedFrame(*owner->windowHandle());
        if (!frame_)
            frame_ = QMargins(0, style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, this), 0, 0);
    }
    return screen()->availableGeometry() - *frame_;
}

bool TErrorBox::NarrowToRoom()
{
    // On a screen up to 1024 pixels wide, Qt lets a text of long words make the box as wide as the
    // screen and wraps it anywhere; the window manager's frame would then push the box over an edge.
    const int roomWidth = Room().width();
    return minimumWidth() > roomWidth && SizeToWidth(roomWidth);
}

bool TErrorBox::FitWidthToRoom()
{
    // Once Qt has sized the box: a box narrower than its caption needs is widened, so that the
    // title shows whole.
    return NarrowToRoom()
           || (minimumWidth() < CaptionWidth(*this, *frame_)
               && SizeToWidth(std::min(CaptionWidth(*this, *frame_), Room().width())));
}

bool TErrorBox::SizeToWidth(int boxWidth)
{
    if (minimumWidth() == boxWidth)
        return false;
    layout()->activate();
    // As Qt sizes the box: a text that does not wrap has no height for a width.
    setFixedSize(boxWidth, layout()->hasHeightForWidth() ? layout()->totalHeightForWidth(boxWidth)
                                                         : layout()->totalMinimumSize().height());
    // As Qt does once it has sized the box: the layout request that resizing posts would only
    // size it again.
    QCoreApplication::removePostedEvents(this, QEvent::LayoutRequest);
    return true;
}

void TErrorBox::FitToScreen()
{
    // A text set since the box was last shown is the whole message.
    if (text() != shown_)
        whole_ = text();
    auto* label = findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
    const QRect room = Room();
    const auto setShownText = [&](const QString& text) {
        // The box is visible now, so each text it is given sizes it at once.
        setText(text);
        NarrowToRoom();
    };
    const auto fits = [&] { return minimumWidth() <= room.width() && minimumHeight() <= room.height(); };
    const auto shownText = [&](qsizetype characters) {
        return characters < whole_.size() ? CutText(whole_, characters) : whole_;
    };

    // No more is tried than the screen would hold at the font's average width, so that no try lays
    // out a text of many screens.
    const QFontMetrics metrics(label->font());
    const qsizetype screenful = qsizetype(room.width() / std::max(metrics.averageCharWidth(), 1))
                                * (room.height() / std::max(metrics.lineSpacing(), 1));
    const qsizetype most = std::min(whole_.size(), screenful);
    setShownText(shownText(most));
    if (!fits()) {
        // The longest start of the message that fits; none of it always does.
        qsizetype fitting = 0;
        qsizetype tooLong = most;
        while (tooLong - fitting > 1) {
            const qsizetype middle = fitting + (tooLong - fitting) / 2;
            setShownText(shownText(middle));
            (fits() ? fitting : tooLong) = middle;
        }
        setShownText(shownText(fitting));
    }
    shown_ = text();
    // A screen reader reads the label by its name, which is its text unless it is given another.
    label->setAccessibleName(shown_ == whole_ ? QString() : whole_);
}
