#pragma once

#include <QStringList>
#include <QWidget>

#include <optional>

// The platform's form: a window built from a stored description, the class uic makes of a .ui
// file, whose controls the derived form then holds as its own members.
class TForm : public QWidget {
    Q_OBJECT
    // The rest of the form's font, after the `font` its stored description sets first: the layout's
    // face and then the faces to stand in for it, and the characters' height in pixels, which a .ui
    // file's font cannot hold. The controls take the form's font, but for what their own fonts and
    // `fontPixelSize` say; the form's properties are set before its controls are made, so each is
    // made in it.
    Q_PROPERTY(QStringList faces READ Faces WRITE SetFaces)
    Q_PROPERTY(int fontPixelSize READ FontPixelSize WRITE SetFontPixelSize)

public:
    QStringList Faces() const { return faces_; }
    void SetFaces(const QStringList& faces);
    int FontPixelSize() const { return font().pixelSize(); }
    void SetFontPixelSize(int pixels);

    // Shown for the first time, a form with a stored outer size takes that size with the frame
    // the desktop draws around it, as far as its controls leave room.
    void setVisible(bool visible) override;

protected:
    TForm() = default;

    // Builds the controls the description stores on this form, then applies what the description
    // states but Qt Designer has no property for.
    template <class Description>
    void Load(Description& description)
    {
        description.setupUi(this);
        Loaded();
    }

private:
    void Loaded();

    QStringList faces_;
    // Until the form is shown: the place and size it was stored with, its frame included.
    std::optional<QRect> outerGeometry_;
};
