#pragma once
#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>
#include <functional>
#include <memory>

struct SiteSetupRecord;
class ComStatusLog;

// The state a link reports.
enum class LinkStatus {
    Closed,  // not open (also after a failed open)
    Opening, // open() was called; Open or Closed follows
    Open,    // bytes can be written
};

// The line errors of a serial port (counted by the port; a pseudo-terminal has no counts).
enum class LineError { Break, Framing, Parity, Overrun };

// One transport to a console: serial port, modem, TCP socket or the communication server.
// open() returns at once; the outcome comes as stateChanged (Open, or Closed with errorOccurred).
// Received bytes come in whatever pieces the transport delivers.
class Link : public QObject {
    Q_OBJECT
public:
    // The transport is gone (the communication server has ended, the socket cannot be reached).
    static constexpr int kLinkGone = 462;
    // Open failures: the port is missing or in use; the port refused the settings.
    static constexpr int kPortUnavailable = 63;
    static constexpr int kSettingsRefused = 380;
    // Socket failures: no answer in time (or no such host); the peer refused the connection.
    static constexpr int kSocketTimeout = 10060;
    static constexpr int kSocketRefused = 10061;
    // An established connection ended: the peer reset it, or closed it.
    static constexpr int kSocketReset = 10054;
    static constexpr int kSocketClosedByPeer = 10101;
    // Write refusals of the native transports: the serial port is not open; the socket is not
    // connected. A refused write is the link's own error, not a lost link.
    static constexpr int kPortNotOpen = 8018;
    static constexpr int kSocketNotConnected = 40006;

    using QObject::QObject;
    ~Link() override = default;

    virtual void open() = 0;
    virtual void close() = 0;
    // False when the bytes could not be handed to the transport; lastError() says why.
    virtual bool write(const QByteArray &bytes) = 0;
    virtual LinkStatus status() const = 0;
    // Waits (at most `ms`) until what was written has left for the line; false when it could not.
    virtual bool flush(int ms) { Q_UNUSED(ms); return true; }
    // Closes and opens again (a TCP socket after a reply time-out).
    virtual void reopen()
    {
        close();
        open();
    }
    // How received bytes are cut into pieces: through the last of these end strings; with
    // pass-through every piece goes on as it came (terminal commands).
    virtual void setReplyEnds(const QList<QByteArray> &ends, bool passThrough)
    {
        Q_UNUSED(ends);
        Q_UNUSED(passThrough);
    }
    // Whether the line errors the port counts are reported (serial links only).
    virtual void watchLineErrors(bool on) { Q_UNUSED(on); }
    // A serial line error (the port's error path; tests report them too).
    void reportLineError(LineError error) { emit lineErrorOccurred(error); }
    // The status log of the link's steps (owned by the engine; may be null).
    void setStatusLog(ComStatusLog *log) { m_statusLog = log; }
    ComStatusLog *statusLog() const { return m_statusLog; }
    int lastErrorNumber() const { return m_errorNumber; }
    QString lastErrorText() const { return m_errorText; }

signals:
    void bytesReceived(const QByteArray &bytes);
    void stateChanged(LinkStatus status);
    void errorOccurred(int number, const QString &text);
    void lineErrorOccurred(LineError error);
    // A progress line of the link's own connect steps (the connection list shows it).
    void statusLine(const QString &line);
    // The peer is still at work (a heartbeat, a question of its own): no reply time-out yet.
    void keptAlive();
    // The peer's own wait for the reply ran out: the reply time-out follows soon.
    void replyWaitEnded();
    // Bytes a write() took could not go out after all (lastError() says why).
    void writeFailed();
    // The state of the peer's own connect steps as a status text (the communication server's
    // connect statuses, its connect result).
    void connectStatus(const QString &text);

protected:
    // Records the error and emits errorOccurred (the transport's own error event).
    void fail(int number, const QString &text)
    {
        setLastError(number, text);
        emit errorOccurred(number, text);
    }
    // Records the error of a call that says so by its result (no event).
    void setLastError(int number, const QString &text)
    {
        m_errorNumber = number;
        m_errorText = text;
    }

private:
    int m_errorNumber = 0;
    ComStatusLog *m_statusLog = nullptr;
    QString m_errorText;
};

// Builds the link a site uses (serial, modem, TCP, communication server); passed in, never global.
using LinkFactory = std::function<std::unique_ptr<Link>(const SiteSetupRecord &site)>;
