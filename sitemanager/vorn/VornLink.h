#pragma once
#include <QObject>
#include <QString>

// The status link `wskVorn`: where the notices of the web application's system manager come in
// ("VornOK", "VornSHUTDOWN", "APACHEOK", "TOMCATOK"). The dial-in and web-application code may put
// its own link in place of the built-in listener; tests raise notices through `notice`.
class VornLink : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    // Listens on the port; false with `error` when it cannot.
    virtual bool listen(quint16 port, QString *error) = 0;
    virtual void close() = 0;
    // The local address the link listens on (the host of the web application's addresses).
    virtual QString localAddress() const = 0;

signals:
    // One notice, trimmed, as one connection delivered it.
    void notice(const QString &text);
};
