/*
 * Finds a window's factory by its exact name and has it build the window.
 */
#include "SetupScreens.h"
#include "SetupWindow.h"

SetupWindow *SetupScreens::create(const QString &name, SetupContext &context) const
{
    const auto it = m_factories.constFind(name);
    return it == m_factories.constEnd() ? nullptr : (*it)(context);
}
