#pragma once
#include <QDBusAbstractAdaptor>
#include <QDBusVariant>
#include <QMetaProperty>
#include <QVariantMap>

class TrellonServerExDBus;

// org.freedesktop.DBus.Properties of the object: reads and writes of its properties come here
// (before the bus library's own handler, which cannot tell who calls), so that only the object's
// one client reaches them, as with its methods. The bus sets the call's context on the front.
class TrellonServerExProperties : public QDBusAbstractAdaptor {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.DBus.Properties")
    // The bus library describes this interface on every object already.
    Q_CLASSINFO("D-Bus Introspection", "")
public:
    // front: the object whose D-Bus properties are served; it owns this adaptor.
    explicit TrellonServerExProperties(TrellonServerExDBus &front);

public slots:
    QDBusVariant Get(const QString &interface_name, const QString &property_name);
    QVariantMap GetAll(const QString &interface_name);
    void Set(const QString &interface_name, const QString &property_name, const QDBusVariant &value);

private:
    // False (with an error reply) unless the caller is the client and names the object's interface.
    bool admit(const QString &interfaceName);
    // The front's own property of that name, or an invalid one (with an error reply).
    QMetaProperty property(const QString &name);

    TrellonServerExDBus &m_front;
};
