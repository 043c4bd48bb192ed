#pragma once

class QAccessibleInterface;
class QObject;
class QString;

// The platform's edit field as screen readers read it: the value, the caret, the selection and
// each character's place, with the whole text as one run of the same attributes. A factory for
// QAccessible::installFactory.
// Qt's own reports an empty run at every offset, and Orca then drops the last character
// (accessible_edit_test, one_attribute_run_holds_the_whole_text_at_every_offset).
QAccessibleInterface* AccessibleEdit(const QString& className, QObject* object);
