/*
 * Starts the SMTP sink through SimulatorProcess and takes its results from files in the spool
 * folder, not from its output. deliveries() and sessionLog() read those files afresh at each call,
 * and the two waits repeat them every 20 ms. The waits sleep without running this thread's events,
 * so a mail client driven by the same event loop makes no progress meanwhile.
 */
#include "SmtpSinkProcess.h"
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QThread>

SmtpSinkProcess::SmtpSinkProcess() : m_process(QStringLiteral("smtpsink")) {}

bool SmtpSinkProcess::start(const QStringList &arguments)
{
    const QStringList args = QStringList{QStringLiteral("--spool"), spoolFolder()} + arguments;
    if (m_process.start(args))
        return true;
    // Copied because errorText() answers from m_error, which also holds the failures of openssl.
    m_error = m_process.errorText();
    return false;
}

bool SmtpSinkProcess::startTls(const QString &user, const QString &password, const QStringList &arguments)
{
    // The certificate files have to exist before the sink starts, since it gets their paths as
    // arguments.
    if (!makeCertificate())
        return false;
    return start(QStringList{QStringLiteral("--starttls"), m_cert, m_key, QStringLiteral("--auth"),
                             user + QLatin1Char(':') + password} + arguments);
}

bool SmtpSinkProcess::makeCertificate()
{
    // Both files lie in the temporary folder and go with this object. caFile() is empty until this
    // has run.
    m_cert = m_dir.filePath(QStringLiteral("cert.pem"));
    m_key = m_dir.filePath(QStringLiteral("key.pem"));
    QProcess openssl;
    // openssl writes its complaints to standard error; merged, they end up in m_error below.
    openssl.setProcessChannelMode(QProcess::MergedChannels);
    openssl.start(QStringLiteral("openssl"),
                  {QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"), QStringLiteral("ec"),
                   QStringLiteral("-pkeyopt"), QStringLiteral("ec_paramgen_curve:prime256v1"), QStringLiteral("-nodes"),
                   QStringLiteral("-keyout"), m_key, QStringLiteral("-out"), m_cert, QStringLiteral("-days"),
                   QStringLiteral("2"), QStringLiteral("-subj"), QStringLiteral("/CN=localhost"),
                   QStringLiteral("-addext"), QStringLiteral("subjectAltName=DNS:localhost,IP:127.0.0.1")});
    // Also false when openssl could not be started at all.
    if (!openssl.waitForFinished(30000) || openssl.exitCode() != 0) {
        m_error = QStringLiteral("openssl failed: ") + QString::fromLocal8Bit(openssl.readAll());
        return false;
    }
    return true;
}

QList<SmtpSinkProcess::Delivery> SmtpSinkProcess::deliveries() const
{
    QList<Delivery> out;
    const QDir spool(spoolFolder());
    // Deliveries are numbered from 1 and the first gap ends the list: with 1 and 3 present, only 1
    // is returned.
    for (int n = 1;; ++n) {
        QFile envelope(spool.filePath(QStringLiteral("%1.envelope").arg(n)));
        QFile eml(spool.filePath(QStringLiteral("%1.eml").arg(n)));
        // Both files of a delivery must be there before it counts.
        if (!envelope.open(QIODevice::ReadOnly) || !eml.open(QIODevice::ReadOnly))
            break;
        // Envelope text that does not parse gives an empty object, and a missing key an empty
        // string, an empty list or false.
        const QJsonObject o = QJsonDocument::fromJson(envelope.readAll()).object();
        Delivery d;
        d.helo = o.value(QStringLiteral("helo")).toString();
        d.mailFrom = o.value(QStringLiteral("mail_from")).toString();
        for (const QJsonValue &v : o.value(QStringLiteral("rcpt_tos")).toArray())
            d.rcptTos << v.toString();
        d.authUser = o.value(QStringLiteral("auth_user")).toString();
        d.tls = o.value(QStringLiteral("tls")).toBool();
        d.content = eml.readAll();
        out << d;
    }
    return out;
}

bool SmtpSinkProcess::waitForDeliveries(int count, int timeoutMs) const
{
    QDeadlineTimer deadline(timeoutMs);
    // More deliveries than asked for also satisfy the wait. The spool is looked at before the
    // clock, so even a time-out of 0 gets one look.
    while (deliveries().size() < count) {
        if (deadline.hasExpired())
            return false;
        QThread::msleep(20);
    }
    return true;
}

QStringList SmtpSinkProcess::sessionLog() const
{
    QFile f(QDir(spoolFolder()).filePath(QStringLiteral("sessions.log")));
    // No log file yet reads as an empty log, so waitForLogLine() simply goes on waiting.
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

bool SmtpSinkProcess::waitForLogLine(const QString &line, int timeoutMs) const
{
    QDeadlineTimer deadline(timeoutMs);
    // Compares whole lines: "DATA" does not match "command DATA". A line logged before the call
    // counts as well.
    while (!sessionLog().contains(line)) {
        if (deadline.hasExpired())
            return false;
        QThread::msleep(20);
    }
    return true;
}
