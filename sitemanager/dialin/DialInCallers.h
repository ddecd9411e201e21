#pragma once
#include <QDateTime>
#include <QHostAddress>
#include <QList>

// Who goes first on the TCP dial-in line when callers wait, from what their addresses' earlier
// calls did. An address whose call named a known site goes before every other; the others go in
// the order of the line time their calls that named no known site took within the last hour
// (least first). An address with four such calls within the hour is not served until the oldest
// of them is an hour old. A caller that has not yet called keeps its place behind those that
// came before it with the same standing.
class DialInCallers {
public:
    static constexpr int kWindowSeconds = 3600;
    static constexpr int kMaxUnidentifiedCalls = 4;

    // A call from `address` ended: whether it named a known site, and how long it lasted.
    void ended(const QHostAddress &address, bool identified, qint32 seconds, const QDateTime &now);
    // True when the address has used up its calls that name no known site.
    bool barred(const QHostAddress &address, const QDateTime &now);
    // Lower goes first.
    qint64 rank(const QHostAddress &address, const QDateTime &now);

private:
    struct Call {
        QHostAddress address;
        QDateTime end;
        qint32 seconds = 0;
    };
    void prune(const QDateTime &now);
    bool known(const QHostAddress &address) const;

    QList<QHostAddress> m_known; // most recent last
    QList<Call> m_unidentified;  // oldest first

    static constexpr qsizetype kMaxKnown = 1024;
    static constexpr qsizetype kMaxCalls = 4096;
};
