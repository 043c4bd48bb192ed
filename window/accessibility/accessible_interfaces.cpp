#include "window/accessibility/accessible_interfaces.h"

#include "window/accessibility/accessible_edit.h"
#include "window/accessibility/spoken_notice.h"

#include <QAccessible>

void InstallAccessibleInterfaces()
{
    QAccessible::installFactory(AccessibleEdit);
    QAccessible::installFactory(AccessibleSpokenNotice);
}
