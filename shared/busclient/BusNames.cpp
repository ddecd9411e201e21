/*
 * Checks bus names by pattern and words the faults of a bus connection. The two fault texts about
 * a connection ask it for the reason and fall back to a fixed phrase when it gives none.
 */
#include "BusNames.h"
#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusError>
#include <QDBusReply>
#include <QRegularExpression>

namespace BusNames {
bool isValid(const QString &name)
{
    // The bracketed part must occur at least once: "ombrix" alone fails, "ombrix.Example" passes.
    // A word may not begin with a digit here, while the unique form below allows it.
    static const QRegularExpression wellKnown(QStringLiteral("^[A-Za-z_-][A-Za-z0-9_-]*(\\.[A-Za-z_-][A-Za-z0-9_-]*)+$"));
    static const QRegularExpression unique(QStringLiteral("^:[A-Za-z0-9_-]+(\\.[A-Za-z0-9_-]+)+$"));
    return name.size() <= 255 && (wellKnown.match(name).hasMatch() || unique.match(name).hasMatch());
}

QString invalidName(const QString &name)
{
    return QStringLiteral("%1 is no valid bus name (dot-separated words of letters, digits, '_' and '-', such as "
                          "ombrix.Example)").arg(name);
}

QString noSessionBus(const QDBusConnection &bus)
{
    const QString why = qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS")
                            ? QStringLiteral("DBUS_SESSION_BUS_ADDRESS is not set")
                            : bus.lastError().message();
    // Both texts go in with one arg() call, so a "%2" inside the reason would stay as it is.
    return QStringLiteral("no session bus (%1). Start it inside one:\n    dbus-run-session -- %2\n"
                          "or through scripts/run, which starts one.")
        .arg(why.isEmpty() ? QStringLiteral("it cannot be reached") : why, QCoreApplication::applicationFilePath());
}

QString whyNotTaken(const QDBusConnection &bus, const QString &name)
{
    // interface() is null on a connection that is not open; then only the last error can tell the
    // reason.
    if (bus.interface()) {
        const QDBusReply<QString> owner = bus.interface()->serviceOwner(name);
        if (owner.isValid())
            return QStringLiteral("it is already owned by %1").arg(owner.value());
    }
    const QString reason = bus.lastError().message();
    return reason.isEmpty() ? QStringLiteral("the bus refused it") : reason;
}
}
