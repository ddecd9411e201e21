/*
 * Builds a list of modems from the stored definitions and answers which COM port a model is on.
 * Register hands this look-up to the module set-up as a finder.
 */
#include "ModemList.h"
#include "ModemDefinitions.h"
#include "uDeviceSetup.h"
#include "uExceptions.h"

int TModemInfo::ComPortNumber() const
{
    bool ok = false;
    // "COM3" gives 3; "<Unknown>" fails both tests and throws.
    const int n = PortName.mid(3).trimmed().toInt(&ok);
    if (PortPrefix() != QLatin1String("COM") || !ok)
        throw Exception(QStringLiteral("Modem is on \"%1\" which is an invalid com port.  [TModemList]").arg(PortName));
    return n;
}

TModemList::TModemList() { Load(); }

void TModemList::Reload()
{
    m_items.clear();
    Load();
}

void TModemList::Load()
{
    const QList<ModemDefinitions::Modem> defined = ModemDefinitions::load();
    for (int i = 0; i < defined.size(); ++i) {
        TModemInfo m;
        m.Model = defined.at(i).model;
        m.RegistryKey = QStringLiteral("Modem/%1").arg(i);
        m.PortName = defined.at(i).attachedTo.value_or(QStringLiteral("<Unknown>"));
        m_items.append(m);
    }
}

int TModemList::IndexOfModel(const QString &name) const
{
    // Searching from the end makes the last of several modems with the same model win.
    for (int i = int(m_items.size()) - 1; i >= 0; --i)
        if (m_items.at(i).Model.compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

namespace ModemList {
void Register()
{
    ModemLookup::setFinder([](const QString &model) -> std::optional<int> {
        // A fresh list per look-up picks up changed definitions. An unknown model gives nullopt,
        // while a known one on a bad port throws.
        TModemList list;
        const int i = list.IndexOfModel(model);
        if (i < 0)
            return std::nullopt;
        return list.Items(i).ComPortNumber();
    });
}
}
