#include "AlarmWebQuery.h"
#include "HttpReply.h"
#include "MarkersFixture.h"
#include "SiteManagerFakes.h"
#include <QElapsedTimer>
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
        // The same answer with the next one behind it: it ends where the next begins.
        if (c.keepAlive) {
            const QByteArray next = "HTTP/1.1 200 OK\r\nContent-Length: 4\r\n\r\nNEXT";
            const HttpReply first = HttpReply::parse(c.data + next, false);
            ASSERT_EQ(first.state, HttpReply::Complete);
            EXPECT_EQ(first.size, c.data.size());
            EXPECT_EQ(first.body, c.body);
            const HttpReply second = HttpReply::parse(c.data + next, false, first.size);
            EXPECT_EQ(second.state, HttpReply::Complete);
            EXPECT_EQ(second.body, "NEXT");
            EXPECT_EQ(first.size + second.size, c.data.size() + next.size());
        }
    }
}

// Many questions, several at a time on each connection the query holds: each gets its own answer,
// in its site's words, and the server reads each one once, whether it keeps its connections, closes
// each after one answer, or closes a kept one after a few answers without saying so.
TEST_F(MarkersTest, QuestionsToAKeptConnectionEachGetTheirAnswer)
{
    const struct {
        const char *name;
        QStringList args;
    } servers[] = {
        {"kept", {"--keep-alive"}},
        {"closed after each answer", {}},
        {"kept, ended after 3 answers unannounced", {"--keep-alive", "--close-after", "3"}},
        {"kept, ended after each answer unannounced", {"--keep-alive", "--close-after", "1"}},
    };
    for (const auto &server : servers) {
        SCOPED_TRACE(server.name);
        startVorn({"[UnviewedAlarmsExist]", "reply=NONE", "reply.7=ALARM", "reply.9=WARNING", "http.11=500",
                   "reply.150=ALARM"},
                  server.args);
        AlarmWebQuery web;
        QMap<int, QString> answers;
        const QString url = QStringLiteral("http://127.0.0.1:%1/vornOmbrixWebApp/UnviewedAlarmsExist?SiteID=").arg(vorn->port());
        for (int site = 1; site <= 40; ++site)
            web.get(url + QString::number(site), [&answers, site](const QString &reply) { answers.insert(site, reply); });
        // A run of 160 more, the way a marker round asks.
        QList<QByteArray> sites;
        for (int site = 41; site <= 200; ++site)
            sites << QByteArray::number(site);
        web.getEach(url, sites, [&answers](int i, const QString &reply) { answers.insert(41 + i, reply); });
        ASSERT_TRUE(waitUntil([&] { return answers.size() == 200; }, 30000));
        EXPECT_EQ(answers.value(7), "ALARM");
        EXPECT_EQ(answers.value(9), "WARNING");
        EXPECT_EQ(answers.value(11), "");
        EXPECT_EQ(answers.value(12), "NONE");
        EXPECT_EQ(answers.value(150), "ALARM");
        EXPECT_EQ(answers.value(200), "NONE");
        EXPECT_EQ(web.pending(), 0);
        QStringList asked = vorn->calls();
        asked.removeDuplicates();
        EXPECT_EQ(vorn->calls().size(), 200);
        EXPECT_EQ(asked.size(), 200);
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

// On a kept connection the answers come in the order asked: one that takes too long fails alone,
// the questions behind it are asked again and answered; a question that never gets an answer holds
// only its own connection's turn.
TEST_F(MarkersTest, ASlowAnswerFailsAloneAndTheQuestionsBehindItAreAnswered)
{
    startVorn({"[UnviewedAlarmsExist]", "reply=NONE", "reply.3=ALARM", "wait.2=3000", "reply.5=WARNING", "wait.5=300"},
              {"--keep-alive"});
    AlarmWebQuery web;
    web.setMaxInFlight(1);
    web.setTimeout(1000);
    QMap<int, QString> answers;
    QList<QByteArray> sites;
    for (int site = 1; site <= 8; ++site)
        sites << QByteArray::number(site);
    QElapsedTimer t;
    t.start();
    web.getEach(QStringLiteral("http://127.0.0.1:%1/vornOmbrixWebApp/UnviewedAlarmsExist?SiteID=").arg(vorn->port()), sites,
                [&answers](int i, const QString &reply) { answers.insert(1 + i, reply); });
    ASSERT_TRUE(waitUntil([&] { return answers.size() == 8; }, 15000));
    EXPECT_LT(t.elapsed(), 2900); // site 2's own wait never ran out
    EXPECT_EQ(answers.value(1), "NONE");
    EXPECT_EQ(answers.value(2), "");
    EXPECT_EQ(answers.value(3), "ALARM");
    EXPECT_EQ(answers.value(5), "WARNING"); // slow, but inside the limit
    EXPECT_EQ(answers.value(8), "NONE");
    EXPECT_EQ(web.pending(), 0);
}
