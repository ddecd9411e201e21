/*
 * Answers the standard D-Bus property calls for the front object, using Qt's meta-object data to
 * find, read and write its properties. Get, GetAll and Set first pass admit(), which checks the
 * caller and the interface name; Get and Set then look the name up through property(). A refusal
 * is sent as an error reply at the point where it is found, and the slot then returns an empty
 * value or nothing.
 */
#include "TrellonServerExProperties.h"
#include "TrellonServerExDBus.h"
#include "TrellonServerExTypes.h"
#include <QDBusError>
#include <QDBusMessage>
#include <QMetaProperty>

namespace {
const QString kIface = QString::fromLatin1(TrellonServerExBus::Interface);
}

TrellonServerExProperties::TrellonServerExProperties(TrellonServerExDBus &front)
    : QDBusAbstractAdaptor(&front), m_front(front)
{
}

bool TrellonServerExProperties::admit(const QString &interfaceName)
{
    if (!m_front.fromClient())
        return false;
    // An empty interface name is accepted and treated as the object's own interface.
    if (!interfaceName.isEmpty() && interfaceName != kIface) {
        m_front.sendErrorReply(QDBusError::UnknownInterface, QStringLiteral("No such interface: %1").arg(interfaceName));
        return false;
    }
    return true;
}

QMetaProperty TrellonServerExProperties::property(const QString &name)
{
    const QMetaObject *mo = m_front.metaObject();
    // An unknown name gives -1 and QObject's own properties have the lowest indexes, so the single
    // comparison below rejects both cases.
    const int index = mo->indexOfProperty(name.toLatin1().constData());
    // Only the object's own properties: none of QObject's.
    if (index < QObject::staticMetaObject.propertyCount()) {
        m_front.sendErrorReply(QDBusError::UnknownProperty, QStringLiteral("No such property: %1").arg(name));
        return {};
    }
    return mo->property(index);
}

QDBusVariant TrellonServerExProperties::Get(const QString &interface_name, const QString &property_name)
{
    if (!admit(interface_name))
        return {};
    const QMetaProperty p = property(property_name);
    // For an invalid property the error reply has already gone out; the empty variant merely gives
    // the slot something to return.
    return p.isValid() ? QDBusVariant(p.read(&m_front)) : QDBusVariant();
}

QVariantMap TrellonServerExProperties::GetAll(const QString &interface_name)
{
    QVariantMap all;
    if (!admit(interface_name))
        return all;
    const QMetaObject *mo = m_front.metaObject();
    // Starting at QObject's property count leaves out inherited entries such as objectName.
    for (int i = QObject::staticMetaObject.propertyCount(); i < mo->propertyCount(); ++i)
        all.insert(QString::fromLatin1(mo->property(i).name()), mo->property(i).read(&m_front));
    return all;
}

void TrellonServerExProperties::Set(const QString &interface_name, const QString &property_name, const QDBusVariant &value)
{
    if (!admit(interface_name))
        return;
    const QMetaProperty p = property(property_name);
    if (!p.isValid())
        return;
    // Existence, access, range and type are checked in this order, and the first failure decides
    // which error the client gets.
    if (!p.isWritable()) {
        m_front.sendErrorReply(QDBusError::PropertyReadOnly, QStringLiteral("Property %1 is read-only").arg(property_name));
        return;
    }
    const QVariant v = value.variant();
    // The properties the server keeps in one byte take only what one byte holds.
    static const QStringList oneByte = {QStringLiteral("EquipmentType"), QStringLiteral("DLLUnitsLengthGross"),
                                        QStringLiteral("DLLUnitsLengthFine"), QStringLiteral("DLLUnitsVolume"),
                                        QStringLiteral("DLLUnitsPressure"), QStringLiteral("DLLUnitsTemperature")};
    // The type is compared first, so toInt() judges only a value of the right type and a mismatch
    // falls through to the signature error. For EquipmentType, 255 passes while 256 and -1 are
    // refused.
    if (v.metaType() == p.metaType() && oneByte.contains(property_name) && (v.toInt() < 0 || v.toInt() > 255)) {
        // The reply quotes the current value, showing the client that nothing was changed.
        m_front.sendErrorReply(QDBusError::InvalidArgs, QStringLiteral("Property %1 takes a value from 0 to 255, not %2; "
                                                                       "it keeps %3")
                                                            .arg(property_name).arg(v.toInt()).arg(p.read(&m_front).toInt()));
        return;
    }
    // Types must match exactly, because QMetaProperty::write would otherwise convert: a string "5"
    // sent to an integer property is refused, not stored as 5. A failed write gives the same
    // error.
    if (v.metaType() != p.metaType() || !p.write(&m_front, v))
        m_front.sendErrorReply(QDBusError::InvalidSignature,
                               QStringLiteral("Property %1 takes a value of type %2").arg(property_name, QLatin1String(p.typeName())));
}
