#pragma once

class QAccessibleInterface;
class QObject;
class QString;

// The platform's edit field as screen readers read it: the value, the caret, the selection and
// each character's place, with the whole text as one run of the same attributes. Qt's own line
// edit reports an empty run at every offset, and a screen reader that cuts the text by runs then
// drops its last character. A factory for QAccessible::installFactory.
QAccessibleInterface* AccessibleEdit(const QString& className, QObject* object);
