#include "window/error_box.h"

#include "window/desktop/desktop.h"
#include "window/spare_descriptor.h"

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QHash>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QPointer>
#include <QScreen>
#include <QTextBoundaryFinder>

#include <algorithm>
#include <cerrno>
#include <cstdio>

namespace {

// The first box's button icons serve every box; each box's own would stay in the pixmap cache (test_error_box.py).
QIcon SharedButtonIcon(QMessageBox::StandardButton button, const QIcon& made)
{
    struct Kept : QObject {
        using QObject::QObject;
        QHash<int, QIcon> icons;
    };
    static QPointer<Kept> kept;
    // The application owns them, so they go while the pixmaps' machinery is still there.
    if (!kept)
        kept = new Kept(QCoreApplication::instance());
    auto icon = kept->icons.find(button);
    if (icon == kept->icons.end())
        icon = kept->icons.insert(button, made);
    return *icon;
}

// The first `characters` UTF-16 units of text, less the part of a character they end in (half of a
// pair of surrogates, a letter without its accent, some of an emoji sequence), marked as cut.
QString CutWithEllipsis(const QString& text, qsizetype characters)
{
    QTextBoundaryFinder boundaries(QTextBoundaryFinder::Grapheme, text);
    boundaries.setPosition(characters);
    if (!boundaries.isAtBoundary())
        characters = boundaries.toPreviousBoundary();
    return text.first(characters) + u'…';
}

} // namespace

void TErrorBox::Show(const QString& title, const QString& message, QWidget* owner, TSpareDescriptor& spare)
{
    const QPointer<QWidget> wasActive = QApplication::activeWindow();
    TErrorBox box(title, message + u'.', owner);
    // Only once the box is made: what it opens then (the icon theme's cache) it keeps open.
    const TSpareDescriptor::ScopedRelease descriptor(spare);
    // On Wayland a box with no descriptor free to draw it in would end the program without a word
    // (test_descriptor_limit_wayland.py): the program ends with one.
    if (!DialogBufferDescriptorsFree()) {
        std::fprintf(stderr, "%s: no file descriptor free to show the error box: %s\n", program_invocation_short_name,
                     qPrintable(box.text().replace(u'\n', u' ')));
        QCoreApplication::exit(1);
        return;
    }
    box.exec();
    // Not every desktop hands the activation back when a box closes (test_reading.py, test_frame.py).
    if (wasActive)
        wasActive->activateWindow();
}

TErrorBox::TErrorBox(const QString& title, const QString& text, QWidget* owner)
    : QMessageBox(QMessageBox::Critical, title, text, QMessageBox::Ok, owner)
{
    for (QAbstractButton* button : buttons())
        button->setIcon(SharedButtonIcon(standardButton(button), button->icon()));
    // A typed file name or position is shown as typed, never read as markup.
    setTextFormat(Qt::PlainText);
    setWindowModality(Qt::ApplicationModal);
    PrepareDialog(*this);
}

void TErrorBox::showEvent(QShowEvent* event)
{
    FitToScreen();
    // Sizes the box to the text it now holds, and places it.
    QMessageBox::showEvent(event);
    if (FitWidthToScreenAndTitle()) {
        // Placed again for the size it now has, as the dialog places itself when shown.
        adjustPosition(parentWidget());
        setAttribute(Qt::WA_Moved, false);
    }
    KeepFrameOnScreen();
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

QRect TErrorBox::AvailableClientArea()
{
    // Asked once, before the box is first mapped.
    if (!frame_)
        frame_ = DialogFrame(*this);
    return screen()->availableGeometry() - *frame_;
}

bool TErrorBox::NarrowToAvailableArea()
{
    // Qt may make the box as wide as the screen, frame left out (application_test, one_word_wider_than_the_screen).
    const int availableWidth = AvailableClientArea().width();
    return minimumWidth() > availableWidth && SizeToWidth(availableWidth);
}

bool TErrorBox::FitWidthToScreenAndTitle()
{
    // Once Qt has sized the box: a box narrower than its caption needs is widened, so that the
    // title shows whole.
    return NarrowToAvailableArea()
           || (minimumWidth() < CaptionWidth(*this, *frame_)
               && SizeToWidth(std::min(CaptionWidth(*this, *frame_), AvailableClientArea().width())));
}

void TErrorBox::KeepFrameOnScreen()
{
    // Qt keeps a box it places over a window on the screen, but not the frame around it: a box
    // nearly as wide as the screen had its frame's left edge past the screen's (e2e_error_box_fluxbox).
    const QRect area = AvailableClientArea();
    const QPoint place(std::clamp(x(), area.left(), std::max(area.left(), area.right() + 1 - width())),
                       std::clamp(y(), area.top(), std::max(area.top(), area.bottom() + 1 - height())));
    if (place != pos()) {
        move(place);
        setAttribute(Qt::WA_Moved, false);
    }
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
    const QRect available = AvailableClientArea();
    const auto setShownText = [&](const QString& text) {
        // The box is visible now, so each text it is given sizes it at once.
        setText(text);
        NarrowToAvailableArea();
    };
    // Measured by what the layout needs, not by the box: narrowed to the screen, the box is as wide
    // as that all the same, with a word wider than it cut by its edge.
    const auto fits = [&] {
        return layout()->totalMinimumSize().width() <= available.width() && minimumHeight() <= available.height();
    };
    const auto shownText = [&](qsizetype characters) {
        return characters < whole_.size() ? CutWithEllipsis(whole_, characters) : whole_;
    };

    // No more is tried than the screen would hold at the font's average width, so that no try lays
    // out a text of many screens.
    const QFontMetrics metrics(label->font());
    const qsizetype screenful = qsizetype(available.width() / std::max(metrics.averageCharWidth(), 1))
                                * (available.height() / std::max(metrics.lineSpacing(), 1));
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
