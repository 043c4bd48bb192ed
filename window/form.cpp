#include "window/form.h"

#include "window/desktop/desktop.h"
#include "window/resource_picture.h"

#include <QColor>
#include <QFontDatabase>
#include <QLabel>
#include <QPalette>
#include <QVariant>

#include <algorithm>
#include <optional>
#include <utility>

namespace {

// The mouse cursor a stored layout names: "crHelp", or the program's own "crHSplit".
std::optional<QCursor> ScreenCursor(QStringView name)
{
    if (name == u"crHelp")
        return QCursor(Qt::WhatsThisCursor);
    if (name == u"crHSplit")
        return QCursor(ResourcePicture(TPicture::HSplitCursor), 16, 14);
    return std::nullopt;
}

// The face a control stands on, `color`, and its text's colour, `fontColor`, whichever the theme's.
void SetOwnColours(QWidget& control)
{
    const QVariant face = control.property("color"), ink = control.property("fontColor");
    if (!face.isValid() && !ink.isValid())
        return;
    QPalette colours = control.palette();
    if (face.isValid()) {
        colours.setColor(control.backgroundRole(), face.value<QColor>());
        control.setAutoFillBackground(true);
    }
    if (ink.isValid())
        colours.setColor(control.foregroundRole(), ink.value<QColor>());
    control.setPalette(colours);
}

// A control's own characters' height in pixels, `fontPixelSize`, which a .ui file's font cannot hold.
void SetOwnFontSize(QWidget& control)
{
    const QVariant pixels = control.property("fontPixelSize");
    if (!pixels.isValid())
        return;
    QFont font = control.font();
    font.setPixelSize(pixels.toInt());
    control.setFont(font);
}

} // namespace

void TForm::Loaded()
{
    // A form stands on the button face, not on the window colour that desktop themes may set apart.
    setBackgroundRole(QPalette::Button);
    setAutoFillBackground(true);

    // The stored layout measures the window with its frame, which the desktop draws around the
    // client area that Qt sizes.
    if (const QVariant outer = property("outerGeometry"); outer.isValid()) {
        outerGeometry_ = outer.toRect();
        AskForFrame(*this, *outerGeometry_);
    }

    // The layout gives a control its own colours and size as properties, where Qt Designer would
    // give it a style sheet; a palette and a font draw the same pixels without a style sheet's style,
    // which every control with one is polished and painted through (bench/README.md).
    for (QWidget* control : findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        SetOwnColours(*control);
        SetOwnFontSize(*control);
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
    // Only a face in Qt's database: a missing one, or hasFamily, asks fontconfig (bench/README.md).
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
    if (outer)
        ShowInFrame(*this, *outer);
    else
        QWidget::setVisible(visible);
}
