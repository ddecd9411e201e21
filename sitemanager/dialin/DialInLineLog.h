#pragma once
#include <QDateTime>
#include <QHash>
#include <QObject>
#include <QString>
#include <QTimer>

// The entries of the site manager's log for callers of the TCP dial-in line that were refused or
// lost their waiting place: each with the caller's address and the reason. The first entry of a
// kind (what happened, the address, the reason) is written at once; more of the same kind within
// a minute are counted and written as one entry with their number when the minute is over, so a
// caller that calls a thousand times a second cannot fill the disk.
class DialInLineLog : public QObject {
public:
    explicit DialInLineLog(QObject *parent = nullptr);
    ~DialInLineLog() override;

    void refused(const QString &caller, const QString &reason);
    void cut(const QString &caller, const QString &reason);
    // Writes what was counted (the minute's timer does so).
    void flush();

    // Kinds counted in one minute before the rest go into one entry without their addresses.
    static constexpr qsizetype kMaxKinds = 1024;

private:
    struct Kind {
        QString displayed, caller, reason;
        QDateTime since; // written then; `more` of the same kind since
        int more = 0;
    };
    void note(const QString &displayed, const QString &caller, const QString &reason);
    static void write(const QString &displayed, const QString &caller, const QString &text);

    QHash<QString, Kind> m_kinds;
    int m_otherCalls = 0; // calls of kinds beyond kMaxKinds in this minute
    QDateTime m_since;
    QTimer m_minute;
};
