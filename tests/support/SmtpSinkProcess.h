#pragma once
#include "SimulatorProcess.h"
#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

// The SMTP test peer tools/smtpsink as a real process on loopback, with its spool folder in a
// temporary folder of its own. For STARTTLS it makes a self-signed certificate for 127.0.0.1 and
// localhost with openssl; caFile() is what a client trusts it through.
class SmtpSinkProcess {
public:
    struct Delivery {
        QString helo;
        QString mailFrom;
        QStringList rcptTos;
        QString authUser; // empty without AUTH
        bool tls = false;
        QByteArray content; // the data as received, after dot removal
    };

    SmtpSinkProcess();
    bool start(const QStringList &arguments = {});
    // STARTTLS required and AUTH with this account.
    bool startTls(const QString &user, const QString &password, const QStringList &arguments = {});
    bool stop() { return m_process.stop(); }

    quint16 port() const { return m_process.tcpPort(); }
    QString caFile() const { return m_cert; }
    QString errorText() const { return m_error; }

    QList<Delivery> deliveries() const;
    // Where N.envelope and N.eml of each delivery are kept.
    QString spoolFolder() const { return m_dir.filePath(QStringLiteral("spool")); }
    bool waitForDeliveries(int count, int timeoutMs = 5000) const;
    // sessions.log: "connect", "command VERB", "drop STAGE", "silent STAGE", "close", and the
    // other fault lines of tools/smtpsink/README.md.
    QStringList sessionLog() const;
    bool waitForLogLine(const QString &line, int timeoutMs = 5000) const;

private:
    bool makeCertificate();

    QTemporaryDir m_dir;
    SimulatorProcess m_process;
    QString m_cert, m_key, m_error;
};
