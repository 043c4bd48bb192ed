#include "window/accessibility/accessible_edit.h"

#include "window/edit.h"

#include <QAccessibleWidget>
#include <QFontMetrics>

namespace {

// Qt's own interface for a line edit is not in its public API, and the factory that makes it
// hands it straight to the cache that holds one interface per object, so it cannot be wrapped.
// This one reads the field as Qt's does, through QLineEdit's public API.
class AccessibleField final : public QAccessibleWidget,
                              public QAccessibleTextInterface,
                              public QAccessibleEditableTextInterface {
public:
    explicit AccessibleField(QLineEdit* field) : QAccessibleWidget(field, QAccessible::EditableText) {}

    void* interface_cast(QAccessible::InterfaceType type) override
    {
        if (type == QAccessible::TextInterface)
            return static_cast<QAccessibleTextInterface*>(this);
        if (type == QAccessible::EditableTextInterface)
            return static_cast<QAccessibleEditableTextInterface*>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    QString text(QAccessible::Text kind) const override
    {
        return kind == QAccessible::Value ? Value() : QAccessibleWidget::text(kind);
    }

    void setText(QAccessible::Text kind, const QString& text) override
    {
        if (kind != QAccessible::Value)
            return QAccessibleWidget::setText(kind, text);
        // The field's rules see the new value through its validator, as every change.
        Field()->setText(text);
    }

    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        state.readOnly = Field()->isReadOnly();
        state.editable = !Field()->isReadOnly();
        state.passwordEdit = Field()->echoMode() != QLineEdit::Normal;
        state.selectableText = true;
        return state;
    }

    // The text interface.

    QString text(int startOffset, int endOffset) const override
    {
        return startOffset > endOffset ? QString() : Value().mid(startOffset, endOffset - startOffset);
    }

    int characterCount() const override { return static_cast<int>(Value().size()); }

    // The field draws all of its text in one font and one colour.
    QString attributes(int /*offset*/, int* startOffset, int* endOffset) const override
    {
        *startOffset = 0;
        *endOffset = characterCount();
        return {};
    }

    int cursorPosition() const override { return Field()->cursorPosition(); }
    void setCursorPosition(int position) override { Field()->setCursorPosition(position); }

    int selectionCount() const override { return Field()->hasSelectedText() ? 1 : 0; }

    void selection(int selectionIndex, int* startOffset, int* endOffset) const override
    {
        *startOffset = *endOffset = 0;
        if (selectionIndex != 0 || !Field()->hasSelectedText())
            return;
        *startOffset = Field()->selectionStart();
        *endOffset = Field()->selectionEnd();
    }

    void setSelection(int selectionIndex, int startOffset, int endOffset) override
    {
        if (selectionIndex == 0)
            Field()->setSelection(startOffset, endOffset - startOffset);
    }

    void addSelection(int startOffset, int endOffset) override { setSelection(0, startOffset, endOffset); }

    void removeSelection(int selectionIndex) override
    {
        if (selectionIndex == 0)
            Field()->deselect();
    }

    // Qt tells where the caret stands; a character stands as far from it as the text between them
    // runs, whichever way the field has scrolled its text. The field lays out the text it draws,
    // a control character as a space.
    QRect characterRect(int offset) const override
    {
        const QString shown = Field()->displayText();
        if (offset < 0 || offset >= shown.size())
            return {};
        const QRect caret = Field()->inputMethodQuery(Qt::ImCursorRectangle).toRect();
        const QFontMetrics metrics(Field()->font());
        const int left = caret.center().x() + metrics.horizontalAdvance(shown.first(offset))
                         - metrics.horizontalAdvance(shown.first(Field()->cursorPosition()));
        const QRect character(left, caret.top(), metrics.horizontalAdvance(shown.sliced(offset, 1)), caret.height());
        return character.translated(Field()->mapToGlobal(QPoint(0, 0)));
    }

    int offsetAtPoint(const QPoint& point) const override
    {
        return Field()->cursorPositionAt(Field()->mapFromGlobal(point));
    }

    void scrollToSubstring(int startIndex, int endIndex) override
    {
        Field()->setCursorPosition(endIndex);
        Field()->setCursorPosition(startIndex);
    }

    // The editable text interface: each change sets the whole text, which the field's rules check.

    void deleteText(int startOffset, int endOffset) override
    {
        Field()->setText(Field()->text().remove(startOffset, endOffset - startOffset));
    }

    void insertText(int offset, const QString& text) override
    {
        Field()->setText(Field()->text().insert(offset, text));
    }

    void replaceText(int startOffset, int endOffset, const QString& text) override
    {
        Field()->setText(Field()->text().replace(startOffset, endOffset - startOffset, text));
    }

private:
    QLineEdit* Field() const { return static_cast<QLineEdit*>(widget()); }

    // The text the field holds, which the read uses too: the field draws a control character as a
    // space, but holds and reads the character. A password field gives its mask, never its text.
    QString Value() const
    {
        return Field()->echoMode() == QLineEdit::Normal ? Field()->text() : Field()->displayText();
    }
};

} // namespace

QAccessibleInterface* AccessibleEdit(const QString& className, QObject* object)
{
    if (className != QLatin1String(TEdit::staticMetaObject.className()))
        return nullptr;
    return new AccessibleField(static_cast<TEdit*>(object));
}
