#pragma once

#include <QByteArray>
#include <QLineEdit>

#include <optional>

class QContextMenuEvent;
class QDragEnterEvent;
class QDragMoveEvent;
class QDropEvent;

// The platform's one-line edit field. However text comes in (typed, pasted, dropped, or set whole
// with setText, as the accessibility bridge does), only its first line goes in, and a field with a
// MaxLength holds no more than that many characters: code points, as the core counts them, never
// half of one. A file dropped from a file manager gives its local path, whatever bytes it holds.
// Its right-click menu is drawn as every menu of the desktop, never in the field's own colours.
// Screen readers read it through an interface of its own (window/accessibility/accessible_edit.h).
class TEdit : public QLineEdit {
    Q_OBJECT

public:
    explicit TEdit(QWidget* parent = nullptr);

    // The most characters that come into the field; 0, the default, for no limit.
    int MaxLength() const;
    void SetMaxLength(int characters);

    // Sets the text as the program does, shown from its start as on the platform; after setText
    // alone a text longer than the field shows its end, as the caret is left there.
    void SetText(const QString& text);

    // The text as the name of a file: until the text changes after a drop, the dropped path's own
    // bytes, as far as the field took them; else the text in UTF-8.
    QByteArray FileName() const;

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    class TextRules;
    TextRules* rules_;
    // A path that is not UTF-8 is shown with U+FFFD in place of each byte that is not part of
    // well-formed UTF-8, so the field's text alone no longer names the file.
    std::optional<QByteArray> droppedName_;
};
