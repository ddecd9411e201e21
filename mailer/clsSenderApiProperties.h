#pragma once
#include <QDBusAbstractAdaptor>
#include <QDBusVariant>
#include <QVariantMap>

class clsSenderApiDBus;

// org.freedesktop.DBus.Properties of the object, served here (before the bus library's own
// handler, which cannot tell who calls) so that only the object's client reads them.
class clsSenderApiProperties : public QDBusAbstractAdaptor {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.DBus.Properties")
    Q_CLASSINFO("D-Bus Introspection", "")
public:
    explicit clsSenderApiProperties(clsSenderApiDBus &front);

public slots:
    QDBusVariant Get(const QString &interface_name, const QString &property_name);
    QVariantMap GetAll(const QString &interface_name);
    void Set(const QString &interface_name, const QString &property_name, const QDBusVariant &value);

private:
    bool admit(const QString &interfaceName);
    clsSenderApiDBus &m_front;
};
