#include "window/form.h"

#include "window/desktop/desktop.h"
#include "window/resource_picture.h"

#include <QFontDatabase>
#include <QLabel>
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
        return QCursor(ResourcePicture(QStringLiteral(":/crHSplit")), 16, 14);
    return std::nullopt;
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
