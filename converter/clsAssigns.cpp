/*
 * Looks answers up by port from the first on, or by 1-based index, where index 1 is m_items.at(0).
 */
#include "clsAssigns.h"

// The pointer leads into m_items, so do not keep it across Add or Remove.
const clsAssign *clsAssigns::ItemCOM(qint32 lCOM) const
{
    for (const clsAssign &a : m_items)
        if (a.lCOM == lCOM)
            return &a;
    return nullptr;
}

const clsAssign *clsAssigns::Item(int lIndex) const
{
    return lIndex >= 1 && lIndex <= Count() ? &m_items.at(lIndex - 1) : nullptr;
}

void clsAssigns::Remove(int lIndex)
{
    if (lIndex >= 1 && lIndex <= Count())
        m_items.removeAt(lIndex - 1);
}
