#pragma once
#include <QDateTime>
#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>

class ISenderApi;

// What the audit trail window reads and asks: the e-mail sender's messages, read through a
// read-only connection of the window's own; every change is a request to the sender inside its
// configuration lock (ClearCurrentLog, ClearSelectedEntry, SendPendingMessages).
class AuditTrailLog {
public:
    enum LogSelection { All = 0, Successful = 1, Pending = 2, Failed = 3 };
    struct Message {
        qint64 msgId = 0;
        QString emailGroup;
        QDateTime timeStamp;
        QVariant numberOfTries;
        QString errorDescription;
        QString alarmGroup;
        QVariant status;
        QString siteLabel;
        QString header1, header2;
    };
    // How a request ended: Done (the sender did it), Refused (RetStatFailed; its text was shown
    // while the lock was held), Cancelled (lock prompt), Failed (2600 shown), NoEngine.
    enum class Request { Done, Refused, Cancelled, Failed, NoEngine };

    explicit AuditTrailLog(ISenderApi *engine = nullptr); // null: the site manager's sender object
    ~AuditTrailLog();

    // The window's connection on "Ombrix", read-only; false when it could not be opened.
    bool OpenConnection(QString *error = nullptr);
    void CloseConnection();
    QSqlDatabase connection() const;

    static QString Statement(LogSelection selection);
    static QString ClearLogText(LogSelection selection);

    // The names of status 0, 1 and 2 from AuditTrail_Status.
    void LoadStatusTexts();
    QString GetStatusText(const QVariant &status) const;

    // Opens the statement of `selection` inside the configuration lock; false when it was not
    // opened (prompt cancelled, no sender, an error: 2600 shown), the open query then unchanged.
    bool OpenAuditTrailQuery(LogSelection selection);
    bool isQueryOpen() const { return !m_statement.isEmpty(); }
    // Re-runs the open query; false when it failed (reported).
    bool Requery(QList<Message> &messages);
    // Re-runs the open query until its row count differs from `listed`, for at most `timeoutMs`,
    // letting other events run; the rows of the last run. False when a run failed.
    bool RequeryUntilCountDiffers(int listed, int timeoutMs, QList<Message> &messages);

    // The recipients of a message; false when the query failed.
    bool Recipients(qint64 msgId, QStringList &addresses) const;

    Request ClearCurrentLog(LogSelection selection);
    Request ClearSelectedEntry(qint64 msgId);
    Request SendPendingMessages();

    // The sender object the requests go to; null when there is none.
    ISenderApi *engine() const;

private:
    Request request(int refusedText, const std::function<qint32(ISenderApi &, bool &failed)> &call);

    ISenderApi *m_engine;
    QString m_connectionName;
    QString m_statement;
    QString m_statusTexts[3];
};
