/*
 * Reads the modem definitions from the settings store and merges their ports with the system's
 * serial ports. Nothing is cached here, and availablePorts runs load again on each call.
 */
#include "ModemDefinitions.h"
#include "SettingsStore.h"
#include <QSerialPortInfo>

namespace ModemDefinitions {
namespace {
const QString kSection = QStringLiteral("Modem");
constexpr int kMaxModems = 256;

QString value(const QString &key) { return SettingsStore::GetSetting(SettingsStore::kApp, kSection, key); }
}

QList<Modem> load()
{
    bool ok = false;
    const int count = value(QStringLiteral("ModemCount")).trimmed().toInt(&ok);
    QList<Modem> modems;
    if (!ok)
        return modems;
    // The cap bounds the loop whatever count is stored; a negative count gives an empty list.
    for (int i = 0; i < qMin(count, kMaxModems); ++i) {
        const QString model = value(QStringLiteral("Model%1").arg(i));
        if (model.isEmpty())
            continue;
        Modem m;
        m.model = model;
        // A port of blanks counts as absent, so attachedTo never holds an empty text.
        const QString port = value(QStringLiteral("AttachedTo%1").arg(i)).trimmed();
        if (!port.isEmpty())
            m.attachedTo = port;
        modems.append(m);
    }
    return modems;
}

QStringList availablePorts()
{
    QStringList ports;
    for (const QSerialPortInfo &info : QSerialPortInfo::availablePorts())
        if (!ports.contains(info.portName()))
            ports.append(info.portName());
    for (const Modem &m : load())
        if (m.attachedTo && !ports.contains(*m.attachedTo))
            ports.append(*m.attachedTo);
    return ports;
}
}
