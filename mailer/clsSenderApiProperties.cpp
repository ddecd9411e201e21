/*
 * Answers property reads and writes on behalf of the D-Bus front, using its Qt meta-object to find
 * the values. Each request first passes admit(), which checks the caller and then the interface
 * name and sends the error reply itself.
 */
#include "clsSenderApiProperties.h"
#include "SenderApiTypes.h"
#include "clsSenderApiDBus.h"
#include <QDBusError>
#include <QMetaProperty>

clsSenderApiProperties::clsSenderApiProperties(clsSenderApiDBus &front) : QDBusAbstractAdaptor(&front), m_front(front) {}

bool clsSenderApiProperties::admit(const QString &interfaceName)
{
    if (!m_front.fromClient())
        return false;
    // An empty interface name is let through, as the D-Bus standard allows a caller to leave it
    // out.
    if (!interfaceName.isEmpty() && interfaceName != QLatin1String(SenderApiBus::Interface)) {
        m_front.sendErrorReply(QDBusError::UnknownInterface, QStringLiteral("No such interface: %1").arg(interfaceName));
        return false;
    }
    return true;
}

QDBusVariant clsSenderApiProperties::Get(const QString &interface_name, const QString &property_name)
{
    if (!admit(interface_name))
        return {};
    const QMetaObject *mo = m_front.metaObject();
    const int index = mo->indexOfProperty(property_name.toLatin1().constData());
    // Refuses two cases at once: -1 for an unknown name, and 0 for objectName, which QObject
    // brings along. The front's own properties start at 1.
    if (index < QObject::staticMetaObject.propertyCount()) {
        m_front.sendErrorReply(QDBusError::UnknownProperty, QStringLiteral("No such property: %1").arg(property_name));
        return {};
    }
    return QDBusVariant(mo->property(index).read(&m_front));
}

QVariantMap clsSenderApiProperties::GetAll(const QString &interface_name)
{
    QVariantMap all;
    if (!admit(interface_name))
        return all;
    const QMetaObject *mo = m_front.metaObject();
    // Starts behind QObject's own property for the same reason.
    for (int i = QObject::staticMetaObject.propertyCount(); i < mo->propertyCount(); ++i)
        all.insert(QString::fromLatin1(mo->property(i).name()), mo->property(i).read(&m_front));
    return all;
}

void clsSenderApiProperties::Set(const QString &interface_name, const QString &property_name, const QDBusVariant &)
{
    if (admit(interface_name))
        m_front.sendErrorReply(QDBusError::PropertyReadOnly, QStringLiteral("Property %1 is read-only").arg(property_name));
}
