#pragma once
#include <QByteArray>
#include <QObject>
#include <QString>
#include <functional>
#include <memory>

struct SiteSetupRecord;

// The state a link reports.
enum class LinkStatus {
    Closed,  // not open (also after a failed open)
    Opening, // open() was called; Open or Closed follows
    Open,    // bytes can be written
};

// One transport to a console: serial port, modem, TCP socket or the communication server.
// open() returns at once; the outcome comes as stateChanged (Open, or Closed with errorOccurred).
// Received bytes come in whatever pieces the transport delivers.
class Link : public QObject {
    Q_OBJECT
public:
    // The transport is gone (the communication server has ended, the socket cannot be reached).
    static constexpr int kLinkGone = 462;

    using QObject::QObject;
    ~Link() override = default;

    virtual void open() = 0;
    virtual void close() = 0;
    // False when the bytes could not be handed to the transport; lastError() says why.
    virtual bool write(const QByteArray &bytes) = 0;
    virtual LinkStatus status() const = 0;
    // Closes and opens again (a TCP socket after a reply time-out).
    virtual void reopen()
    {
        close();
        open();
    }
    int lastErrorNumber() const { return m_errorNumber; }
    QString lastErrorText() const { return m_errorText; }

signals:
    void bytesReceived(const QByteArray &bytes);
    void stateChanged(LinkStatus status);
    void errorOccurred(int number, const QString &text);

protected:
    // Records the error and emits errorOccurred.
    void fail(int number, const QString &text)
    {
        m_errorNumber = number;
        m_errorText = text;
        emit errorOccurred(number, text);
    }

private:
    int m_errorNumber = 0;
    QString m_errorText;
};

// Builds the link a site uses (serial, modem, TCP, communication server); passed in, never global.
using LinkFactory = std::function<std::unique_ptr<Link>(const SiteSetupRecord &site)>;
