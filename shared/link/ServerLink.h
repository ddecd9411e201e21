#pragma once
#include "Link.h"
#include "SiteSetupRecord.h"
#include <QStringList>
#include <QTimer>
#include <memory>

class DataStore;
class DataStoreEvents;
class TrellonServerExClient;

// How a server link starts its server and how long it waits for the connect outcome.
struct ServerLinkOptions {
    QString program;        // the server program (empty: defaultProgram())
    QStringList environment; // of the server process (empty: this program's)
    QString dataSource = QStringLiteral("TrellonDataStore");
    int startMs = 10000;    // for the server process to appear on the bus
    int marginSeconds = 30; // beyond ConnectTimeOut, for the connect outcome
};

// The link of a station-equipment site: a communication server process of its own (one server per
// client object) and, beside it, the DataStore that answers the server's data-store events. open()
// sets the server's properties and calls Connect; the outcome arrives as the server's connect
// status, and is given up after the connect time-out plus a margin. Requests go out with
// DirectZtSend; the server's replies come back as bytes.
class ServerLink : public Link {
    Q_OBJECT
public:
    // ServerLinkState
    enum ServerState { Idle = 0, Connecting = 1, Disconnecting = 2, Connected = 3 };

    using Options = ServerLinkOptions;

    explicit ServerLink(const SiteSetupRecord &site, Options options = {});
    ~ServerLink() override;

    void open() override;
    void close() override;
    bool write(const QByteArray &bytes) override;
    LinkStatus status() const override { return m_status; }
    int serverLinkState() const { return m_serverState; }
    // The server process of this link (0 when none runs).
    qint64 serverProcessId() const;

    // $OMBRIX_COMMSERVER_PROGRAM, else TrellonServerEx beside this program.
    static QString defaultProgram();
    // Server links for station-equipment sites; every other site gets the link of `others`.
    static LinkFactory over(LinkFactory others, Options options = {});

private:
    bool startServer();
    void setProperties();
    void callConnect();
    void connectReturned(int result, bool gone, const QString &error);
    void onConnectStatus(uint id, int status, int returnCode);
    void onDirectZtReturn(uint id, const QString &packet, int size, int returnCode);
    void onDirectReturn(uint id, const QString &packet, int size, int returnCode);
    void outcomeTimedOut();
    void settle();
    void failOpen(int number, const QString &text);
    void serverEnded();
    void release();

    SiteSetupRecord m_site;
    Options m_options;
    std::unique_ptr<TrellonServerExClient> m_client;
    std::unique_ptr<DataStore> m_store;
    std::unique_ptr<DataStoreEvents> m_events;
    LinkStatus m_status = LinkStatus::Closed;
    int m_serverState = Idle;
    bool m_connectReturned = false;
    bool m_gone = false;
    QString m_failure; // the text of a failed connect status
    QTimer m_outcomeLimit;
};
