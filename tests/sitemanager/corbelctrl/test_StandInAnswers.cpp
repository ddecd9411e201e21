// The answers of the stand-in's server to requests the suite's callers never make: other folders,
// other methods, unknown servlets, and the simulation paths of the box servlets; a client that
// reads none of its answers.
#include "HttpRequest.h"
#include "SiteManagerFakes.h"
#include "StandInAnswers.h"
#include "StandInServer.h"
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QTcpSocket>
#include <gtest/gtest.h>

TEST(StandInAnswers, OnlyTheServletsOfTheirOwnFoldersAreAnswered)
{
    const struct {
        const char *request;
        int status;
        const char *body;
    } cases[] = {
        {"GET /vornOmbrixWebApp/DelSite?SiteID=4", 200, "SUCCESS"},
        {"GET /vornOmbrixWebApp/PurgeFlowData", 200, "SUCCESS"},
        {"GET /vornOmbrixWebApp/SiteIsActive?SiteID=4", 200, "FALSE"},
        {"GET /vornSimWebApp/connectorOn_s?StoreId=12&OmbrixPort=5", 200, "Site #12 not found in Vorn"},
        {"GET /vornSimWebApp/connectorOff_s?StoreId=12", 200, "CONNECTOROFF SERVLET WAS CALLED."},
        {"GET /vornwebapp/KL_tr_trigger?StoreId=x", 200, "Site #0 not found in Vorn"},
        {"GET /vornOmbrixWebApp/ParseTransactionData?SiteID=9&Command=Abort", 200, "Site #9 not found in Vorn"},
        {"GET /vornwebapp/DelSite?SiteID=4", 404, "Not Found"},
        {"GET /vornSimWebApp/DelSite_s?SiteID=4", 404, "Not Found"},
        {"GET /vornwebapp/connectorOn_s?StoreId=12", 404, "Not Found"},
        {"GET /x/vornOmbrixWebApp/DelSite", 404, "Not Found"},
        {"GET /vornOmbrixWebApp/Nothing", 404, "Not Found"},
        {"GET /", 404, "Not Found"},
        {"POST /vornOmbrixWebApp/DelSite?SiteID=4", 405, "Method Not Allowed"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.request);
        const HttpRequest r = HttpRequest::parse(QByteArray(c.request) + " HTTP/1.1\r\n\r\n");
        ASSERT_EQ(r.state, HttpRequest::Complete);
        const StandInAnswers::Answer a = StandInAnswers::answerFor(r);
        EXPECT_EQ(a.status, c.status);
        EXPECT_EQ(a.body, c.body);
        EXPECT_EQ(a.contentType, "text/plain");
    }
}

// A client that sends request after request and reads no answer: the server holds only a bounded
// part of them (received and unsent), takes the rest as the client reads, and answers every one.
TEST(StandInServer, AClientThatReadsNoAnswersIsAnsweredAsFastAsItReads)
{
    StandInServer server;
    QString error;
    const quint16 port = SiteManagerFakes::freePort();
    ASSERT_TRUE(server.listen(port, &error)) << error.toStdString();
    QTcpSocket client;
    client.setReadBufferSize(1024); // it reads (almost) nothing
    client.connectToHost(QHostAddress::LocalHost, port);
    ASSERT_TRUE(client.waitForConnected(3000));
    const QByteArray request = "GET /vornOmbrixWebApp/SiteIsActive?SiteID=4 HTTP/1.1\r\n\r\n";
    constexpr int kRequests = 20000;
    for (int i = 0; i < kRequests; ++i)
        client.write(request);
    qint64 held = 0;
    QDeadlineTimer settle(1500);
    while (!settle.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        for (const QTcpSocket *s : server.findChildren<QTcpSocket *>())
            held = qMax(held, s->bytesToWrite() + s->bytesAvailable() + s->property("buffer").toByteArray().size());
    }
    EXPECT_LT(held, StandInServer::kMaxUnread + StandInServer::kMaxUnsent + 2 * HttpRequest::kMaxHead);
    // Reading, it gets every answer in turn.
    client.setReadBufferSize(0);
    QByteArray answers;
    QDeadlineTimer deadline(30000);
    while (answers.count("HTTP/1.1 200") < kRequests && !deadline.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        answers += client.readAll();
    }
    EXPECT_EQ(answers.count("HTTP/1.1 200"), kRequests);
    EXPECT_EQ(answers.count("FALSE"), kRequests);
}
