#include "AlarmWebQuery.h"
#include "HttpReply.h"
#include "MarkersFixture.h"
#include "SiteManagerFakes.h"
#include <gtest/gtest.h>

using SiteManagerFakes::waitUntil;

// What a connection delivered so far, read as one answer.
TEST(HttpReply, AnswersByTheirFraming)
{
    struct Case {
        const char *name;
        QByteArray data;
        bool closed;
        HttpReply::State state;
        int status;
        QByteArray body;
        bool keepAlive;
    };
    const QByteArray big = "HTTP/1.1 200 OK\r\nContent-Length: " + QByteArray::number(HttpReply::kMaxSize + 1) + "\r\n\r\n";
    const Case cases[] = {
        {"length", "HTTP/1.1 200 OK\r\nContent-Length: 5\r\n\r\nALARM", false, HttpReply::Complete, 200, "ALARM", true},
        {"length, more to come", "HTTP/1.1 200 OK\r\nContent-Length: 5\r\n\r\nALA", false, HttpReply::Incomplete, 0, "", false},
        {"length cut by the close", "HTTP/1.1 200 OK\r\nContent-Length: 5\r\n\r\nALA", true, HttpReply::Broken, 0, "", false},
        {"close asked", "HTTP/1.1 200 OK\r\nConnection: close\r\nContent-Length: 4\r\n\r\nNONE", false, HttpReply::Complete, 200, "NONE", false},
        {"1.0 keeps nothing", "HTTP/1.0 200 OK\r\nContent-Length: 4\r\n\r\nNONE", false, HttpReply::Complete, 200, "NONE", false},
        {"1.0 kept", "HTTP/1.0 200 OK\r\nConnection: Keep-Alive\r\nContent-Length: 2\r\n\r\nOK", false, HttpReply::Complete, 200, "OK", true},
        {"to the close", "HTTP/1.1 200 OK\r\n\r\nWARN", false, HttpReply::Incomplete, 0, "", false},
        {"to the close, closed", "HTTP/1.1 200 OK\r\n\r\nWARNING", true, HttpReply::Complete, 200, "WARNING", false},
        {"chunked", "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n3\r\nALA\r\n2;x=1\r\nRM\r\n0\r\n\r\n", false,
         HttpReply::Complete, 200, "ALARM", true},
        {"chunked, more to come", "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n3\r\nALA\r\n", false,
         HttpReply::Incomplete, 0, "", false},
        {"chunked, bad size", "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\nzz\r\n", false, HttpReply::Broken, 0, "", false},
        {"interim answer first", "HTTP/1.1 100 Continue\r\n\r\nHTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\nOK", false,
         HttpReply::Complete, 200, "OK", true},
        {"error page", "HTTP/1.1 500 Error\r\nContent-Length: 5\r\n\r\nALARM", false, HttpReply::Complete, 500, "ALARM", true},
        {"no content", "HTTP/1.1 204 No Content\r\n\r\n", false, HttpReply::Complete, 204, "", true},
        {"no head yet", "HTTP/1.1 200 OK\r\nContent-", false, HttpReply::Incomplete, 0, "", false},
        {"no head, closed", "HTTP/1.1 200", true, HttpReply::Broken, 0, "", false},
        {"not HTTP", "SSH-2.0-x\r\n\r\n", false, HttpReply::Broken, 0, "", false},
        {"too long", big, false, HttpReply::Broken, 0, "", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const HttpReply r = HttpReply::parse(c.data, c.closed);
        EXPECT_EQ(r.state, c.state);
        if (c.state != HttpReply::Complete)
            continue;
        EXPECT_EQ(r.status, c.status);
        EXPECT_EQ(r.body, c.body);
        EXPECT_EQ(r.keepAlive, c.keepAlive);
    }
}

// Many questions to a web server that keeps its connections: each gets its own answer, in its
// site's words, over the few connections the query holds.
TEST_F(MarkersTest, QuestionsToAKeptConnectionEachGetTheirAnswer)
{
    for (const bool keep : {true, false}) {
        SCOPED_TRACE(keep ? "kept" : "closed");
        startVorn({"[UnviewedAlarmsExist]", "reply=NONE", "reply.7=ALARM", "reply.9=WARNING", "http.11=500"},
                  keep ? QStringList{QStringLiteral("--keep-alive")} : QStringList{});
        AlarmWebQuery web;
        QMap<int, QString> answers;
        for (int site = 1; site <= 40; ++site)
            web.get(QStringLiteral("http://127.0.0.1:%1/vornOmbrixWebApp/UnviewedAlarmsExist?SiteID=%2").arg(vorn->port()).arg(site),
                    [&answers, site](const QString &reply) { answers.insert(site, reply); });
        ASSERT_TRUE(waitUntil([&] { return answers.size() == 40; }, 20000));
        EXPECT_EQ(answers.value(7), "ALARM");
        EXPECT_EQ(answers.value(9), "WARNING");
        EXPECT_EQ(answers.value(11), "");
        EXPECT_EQ(answers.value(12), "NONE");
        EXPECT_EQ(web.pending(), 0);
        EXPECT_EQ(vorn->calls().size(), 40);
        // The server gone: a question on a connection it kept fails, and nothing waits.
        const quint16 port = vorn->port();
        vorn->stop();
        QString last = QStringLiteral("unset");
        web.get(QStringLiteral("http://127.0.0.1:%1/vornOmbrixWebApp/UnviewedAlarmsExist?SiteID=1").arg(port),
                [&last](const QString &reply) { last = reply; });
        ASSERT_TRUE(waitUntil([&] { return last != QLatin1String("unset"); }, 15000));
        EXPECT_EQ(last, "");
        EXPECT_EQ(web.pending(), 0);
    }
}
