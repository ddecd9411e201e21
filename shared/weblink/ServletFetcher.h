#pragma once
#include <QNetworkAccessManager>
#include <QObject>
#include <QPointer>
#include <QString>

class QNetworkReply;

// The HTTP control of the servlet calls: one GET at a time, waited for while window events run
// (with input blocked, only timers and the network). A fetch that fails (no answer, refused, an
// HTTP error) gives an empty body.
class ServletFetcher : public QObject {
    Q_OBJECT
public:
    explicit ServletFetcher(QObject *parent = nullptr);
    ~ServletFetcher() override;

    QString OpenURL(const QString &url);
    bool StillExecuting() const { return !m_busy.isNull(); }
    // Test hooks: the wait while an earlier request is busy (one second each, 31 at most), and the
    // time a request may take (60 s by default).
    void setBusyWait(int ms, int count) { m_busyWaitMs = ms; m_busyWaits = count; }
    void setRequestTimeout(int ms) { m_timeoutMs = ms; }
    // True: the fetch holds the user's input (keys, clicks, closing a window) until its reply or
    // time-out; what the user did meanwhile is handled afterwards.
    void setBlocksInput(bool blocks) { m_blocksInput = blocks; }

private:
    QNetworkAccessManager m_manager;
    QPointer<QNetworkReply> m_busy;
    int m_busyWaitMs = 1000;
    int m_busyWaits = 31;
    int m_timeoutMs = 60000;
    bool m_blocksInput = false;
};
