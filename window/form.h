#pragma once

#include <QWidget>

// The platform's form: a window built from a stored description, the class uic makes of a .ui
// file. A derived form binds its control fields by name, once the description is loaded.
class TForm : public QWidget {
    Q_OBJECT

protected:
    template <class Description>
    explicit TForm(Description description)
    {
        description.setupUi(this);
        Loaded();
    }

    // The control called name in the stored description.
    template <class Control>
    Control* FindControl(const char* name) const
    {
        auto* control = findChild<Control*>(QString::fromLatin1(name), Qt::FindDirectChildrenOnly);
        if (!control)
            qFatal("The stored form %s has no %s called %s", qPrintable(objectName()),
                   Control::staticMetaObject.className(), name);
        return control;
    }

private:
    // Applies what the description states but Qt Designer has no property for.
    void Loaded();
};
