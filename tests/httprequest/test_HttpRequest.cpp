// The request heads the servlet servers read: complete, still arriving or broken, the connection
// kept or not, and the query as the suite's addresses encode it.
#include "HttpRequest.h"
#include <gtest/gtest.h>

// Each case hands the parser one block of bytes. A head is complete once its blank line has
// arrived; before that it is incomplete, unless it has already outgrown the limit.
TEST(HttpRequest, HeadsAreReadWhenCompleteAndRefusedWhenBroken)
{
    const struct {
        const char *name;
        QByteArray data;
        HttpRequest::State state;
        // Compared for complete heads only; in the other rows it is a filler.
        bool keepAlive;
    } cases[] = {
        {"HTTP/1.1 keeps", "GET /a HTTP/1.1\r\nHost: x\r\n\r\n", HttpRequest::Complete, true},
        {"HTTP/1.1 with close", "GET /a HTTP/1.1\r\nConnection: Close\r\n\r\n", HttpRequest::Complete, false},
        {"HTTP/1.0 closes", "GET /a HTTP/1.0\r\n\r\n", HttpRequest::Complete, false},
        {"HTTP/1.0 with keep-alive", "GET /a HTTP/1.0\r\nconnection: keep-alive\r\n\r\n", HttpRequest::Complete, true},
        {"still arriving", "GET /a HTTP/1.1\r\nHost: x\r\n", HttpRequest::Incomplete, false},
        {"nothing yet", "", HttpRequest::Incomplete, false},
        {"no version", "GET /a\r\n\r\n", HttpRequest::Broken, false},
        {"not a path", "GET a HTTP/1.1\r\n\r\n", HttpRequest::Broken, false},
        {"not HTTP", "hello there you\r\n\r\n", HttpRequest::Broken, false},
        {"a head without end past the limit", "GET /a HTTP/1.1\r\nX: " + QByteArray(HttpRequest::kMaxHead, 'x'),
         HttpRequest::Broken, false},
        {"a complete head past the limit", "GET /a HTTP/1.1\r\nX: " + QByteArray(HttpRequest::kMaxHead, 'x') + "\r\n\r\n",
         HttpRequest::Broken, false},
    };
    // Header names and values are matched without regard to case: "Connection: Close" ends an
    // HTTP/1.1 connection and "connection: keep-alive" holds an HTTP/1.0 one. In the two oversized
    // rows the filler alone is kMaxHead bytes, so the request line in front takes the head past
    // the limit.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const HttpRequest r = HttpRequest::parse(c.data);
        EXPECT_EQ(r.state, c.state);
        if (r.state == HttpRequest::Complete) {
            EXPECT_EQ(r.keepAlive, c.keepAlive);
            EXPECT_EQ(r.method, "GET");
            EXPECT_EQ(r.path, "/a");
            // These requests have no body, so the head, its blank line included, is all of the
            // data.
            EXPECT_EQ(r.headLength, c.data.size());
        }
    }
}

TEST(HttpRequest, TheQueryIsDecodedAndTheNextRequestWaitsItsTurn)
{
    const QByteArray first = "GET /vornOmbrixWebApp/UpdateSite?SiteID=4&SiteName=A%26B%20Sta&Phone=&IP=10.1.1.1&flag HTTP/1.1\r\n\r\n";
    // Two requests arrive in one block. The parser reads the first, and headLength tells the
    // caller where the second begins.
    const HttpRequest r = HttpRequest::parse(first + "GET /next HTTP/1.1\r\n\r\n");
    ASSERT_EQ(r.state, HttpRequest::Complete);
    EXPECT_EQ(r.headLength, first.size());
    // The target stays as it was sent, still encoded; path and query are derived from it.
    EXPECT_EQ(r.target, "/vornOmbrixWebApp/UpdateSite?SiteID=4&SiteName=A%26B%20Sta&Phone=&IP=10.1.1.1&flag");
    EXPECT_EQ(r.path, "/vornOmbrixWebApp/UpdateSite");
    EXPECT_EQ(r.servlet(), "UpdateSite");
    EXPECT_EQ(r.query.value("SiteID"), "4");
    // The query is split at & before the values are decoded. Decoding first would turn %26 into a
    // separator and cut the name down to "A".
    EXPECT_EQ(r.query.value("SiteName"), "A&B Sta");
    EXPECT_TRUE(r.query.contains("Phone"));
    EXPECT_EQ(r.query.value("Phone"), "");
    EXPECT_EQ(r.query.value("IP"), "10.1.1.1");
    // A name without = is still present in the query, as is one with an empty value, so contains()
    // and value() answer different questions.
    EXPECT_TRUE(r.query.contains("flag"));
}

TEST(HttpRequest, SimulationPathsNameTheirServletWithoutTheSuffix)
{
    // The _s ending is dropped below /vornSimWebApp/ but kept below /vornwebapp/, where it belongs
    // to the name. The query never counts as part of the name, and a bare "/" gives an empty one.
    const struct {
        const char *target, *servlet;
    } cases[] = {
        {"/vornSimWebApp/connectorOn_s?StoreId=1", "connectorOn"},
        {"/vornwebapp/connectorOn_s", "connectorOn_s"},
        {"/vornOmbrixWebApp/main_frame.jsp?Command=main", "main_frame.jsp"},
        {"/", ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.target);
        const HttpRequest r = HttpRequest::parse(QByteArray("GET ") + c.target + " HTTP/1.1\r\n\r\n");
        ASSERT_EQ(r.state, HttpRequest::Complete);
        EXPECT_EQ(r.servlet(), c.servlet);
    }
}

TEST(HttpRequest, AnAnswerSaysItsLengthAndWhetherTheConnectionStays)
{
    // Content-Length counts the body alone, 7 bytes for SUCCESS and 9 for Not Found. HTTP/1.1
    // keeps a connection by default, so a header is written only when it is to close.
    EXPECT_EQ(httpAnswer(200, "text/plain", "SUCCESS", true),
              "HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\nContent-Length: 7\r\n\r\nSUCCESS");
    EXPECT_EQ(httpAnswer(404, "text/plain", "Not Found", false),
              "HTTP/1.1 404 Not Found\r\nContent-Type: text/plain\r\nContent-Length: 9\r\nConnection: close\r\n\r\nNot Found");
}
