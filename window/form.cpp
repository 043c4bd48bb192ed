#include "window/form.h"

#include "window/resource_picture.h"
#include "window/window_manager.h"

#include <QFontDatabase>
#include <QLabel>
#include <QVariant>
#include <QWindow>

#include <algorithm>
#include <optional>
#include <utility>

namespace {

// The stored layout measures the window with its frame, but Qt places the frame's corner and sizes
// the client area. Until the desktop tells its frame, or where it draws none, the frame is taken as
// the classic sizable one: 4 pixels on each side and a 19-pixel caption, which leaves the client
// area the layout was drawn in.
constexpr QMargins ClassicFrame(4, 4 + 19, 4, 4);

// The mouse cursor a stored layout names: "crHelp", or the program's own "crHSplit".
std::optional<QCursor> ScreenCursor(QStringView name)
{
    if (name == u"crHelp")
        return QCursor(Qt::WhatsThisCursor);
    if (name == u"crHSplit")
        return QCursor(ResourcePicture(QStringLiteral(":/crHSplit")), 16, 14);
    return std::nullopt;
}

} // namespace

void TForm::Loaded()
{
    // A form stands on the button face, not on the window colour that desktop themes may set apart.
    setBackgroundRole(QPalette::Button);
    setAutoFillBackground(true);

    if (const QVariant outer = property("outerGeometry"); outer.isValid()) {
        const QRect outerGeometry = outer.toRect();
        move(outerGeometry.topLeft());
        outerGeometry_ = outerGeometry;
        FitInto(outerGeometry.size(), ClassicFrame);
    }

    // A label follows its caption in the face this machine draws it with, which may be narrower or
    // wider than the one the layout was measured in.
    for (QLabel* label : findChildren<QLabel*>(Qt::FindDirectChildrenOnly)) {
        label->ensurePolished();
        label->resize(label->sizeHint());
    }

    // Qt Designer stores only Qt's own cursor shapes, so the layout names its cursors instead.
    for (QWidget* control : findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        const QVariant cursorName = control->property("cursorName");
        if (!cursorName.isValid())
            continue;
        const std::optional<QCursor> cursor = ScreenCursor(cursorName.toString());
        if (!cursor)
            qFatal("%s names an unknown cursor %s", qPrintable(control->objectName()),
                   qPrintable(cursorName.toString()));
        control->setCursor(*cursor);
    }
}

void TForm::SetFaces(const QStringList& faces)
{
    faces_ = faces;
    if (faces.isEmpty())
        return;
    // Qt, given a face this machine lacks, asks fontconfig at every start which faces could replace
    // it, even where one named after it is there; so the form names the first face the machine has
    // alone, which is found at once. Qt looks a face up by its name in its own font database, where
    // one this machine has comes with its styles; hasFamily would also ask fontconfig's aliases.
    const auto present = std::find_if(faces.begin(), faces.end(),
                                      [](const QString& face) { return !QFontDatabase::styles(face).isEmpty(); });
    QFont face = font();
    face.setFamilies({present != faces.end() ? *present : faces.last()});
    setFont(face);
}

void TForm::SetFontPixelSize(int pixels)
{
    // A field lays its text out as it is made; made in a size that is not its own, it would load a
    // font for nothing.
    QFont face = font();
    face.setPixelSize(pixels);
    setFont(face);
}

void TForm::setVisible(bool visible)
{
    const std::optional<QRect> outer = visible ? std::exchange(outerGeometry_, std::nullopt) : std::nullopt;
    if (!outer) {
        QWidget::setVisible(visible);
        return;
    }
    // An X window manager is asked before the window is mapped, so the first frame has its size.
    create();
    const std::optional<QMargins> managersFrame = WindowManagerFrame(*windowHandle());
    if (managersFrame) {
        FitInto(outer->size(), *managersFrame);
        // Resized once made, the window is placed by its own corner rather than its frame's.
        move(outer->topLeft() + QPoint(managersFrame->left(), managersFrame->top()));
    }
    QWidget::setVisible(true);
    // Where Qt draws the frame itself it knows it once the window is shown, before the window's
    // first picture is drawn.
    if (const std::optional<QMargins> qtFrame = QtDrawnFrame(*windowHandle()))
        FitInto(outer->size(), *qtFrame);
}

void TForm::FitInto(QSize outer, const QMargins& frame)
{
    const QSize inside = outer.shrunkBy(frame);
    // A frame too thick for the stored size is not let to cut off a control: the window grows.
    const QRect controls = childrenRect();
    resize(inside.expandedTo(QSize(controls.right() + 1, controls.bottom() + 1)));
}
