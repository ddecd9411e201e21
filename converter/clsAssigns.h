#pragma once
#include <QList>
#include <QString>

// One answer of the modem fix-up: the modem name chosen for a COM port (may be empty).
struct clsAssign {
    qint32 lCOM = 0;
    QString strModemName;
};

// The answers of one run of the modem fix-up, in the order they were given.
class clsAssigns {
public:
    void Add(qint32 lCOM, const QString &strModemName) { m_items.append({lCOM, strModemName}); }
    // The first answer for that port, or null.
    const clsAssign *ItemCOM(qint32 lCOM) const;
    // 1-based; null past the end.
    const clsAssign *Item(int lIndex) const;
    // 1-based; past the end it does nothing.
    void Remove(int lIndex);
    int Count() const { return int(m_items.size()); }
    QList<clsAssign>::const_iterator begin() const { return m_items.begin(); }
    QList<clsAssign>::const_iterator end() const { return m_items.end(); }

private:
    QList<clsAssign> m_items;
};
