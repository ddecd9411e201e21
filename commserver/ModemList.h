#pragma once
#include <QList>
#include <QString>

// One installed modem: its model text and the port it is attached to ("COM3", or "<Unknown>").
struct TModemInfo {
    QString Model;
    QString RegistryKey; // where its definition lives: "Modem/<index>"
    quint8 DeviceType = 0;
    QString PortName;
    QString PortPrefix() const { return PortName.left(3).toUpper(); }
    // The number after "COM"; throws Exception for a port that is not a COM port.
    int ComPortNumber() const;
};

// The modems installed on this machine: the modem definitions that the modem selector lists.
class TModemList {
public:
    TModemList(); // loads
    static inline const QString kAbout = QStringLiteral("v1.03 - 06/18/98");
    QString About() const { return kAbout; }
    bool ShowExceptionsOnLoad = false;
    void Reload();
    int Count() const { return int(m_items.size()); }
    const TModemInfo &Items(int index) const { return m_items.at(index); }
    // The last modem of this model (without regard to case); -1 when none.
    int IndexOfModel(const QString &name) const;

private:
    void Load();
    QList<TModemInfo> m_items;
};

namespace ModemList {
// Makes the module set-up find a modem's port through the list.
void Register();
}
