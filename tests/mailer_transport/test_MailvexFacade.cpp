// The library path's flat functions where they fail before any connection, and its failure text.
#include "Mailvex.h"
#include "MailvexMessage.h"
#include "MailvexSender.h"
#include <QByteArray>
#include "OmbrixFixture.h"
#include <gtest/gtest.h>

namespace {
QByteArray c(const char *text) { return QByteArray(text); }

// The library takes plain char pointers, so every argument is a local array that can be written to
// and lives until the call returns. Zero means success.
std::int32_t sendTo(QByteArray server, QByteArray to, std::int32_t port = 587)
{
    QByteArray from = c("me@a.example"), empty, subject = c("s"), domain = c("a.example"), body = c("b");
    QByteArray e3, e4, e9, e10, e13, sender = from;
    return Mailvex::send_the_mail(from.data(), to.data(), e3.data(), e4.data(), subject.data(), server.data(), port,
                                  domain.data(), e9.data(), e10.data(), body.data(), 0, e13.data(), sender.data(), 1);
}

// The buffer starts out full of blanks, so the first zero byte found is the terminator that
// getLastError wrote.
QByteArray lastError()
{
    QByteArray buffer(Mailvex::lastErrorBufferSize, ' ');
    Mailvex::getLastError(buffer.data());
    return buffer.left(buffer.indexOf('\0'));
}
}

TEST(MailvexFacade, RefusesBeforeConnectingWithAText)
{
    struct Case { const char *name; bool login; bool tls; QByteArray server; QByteArray to; std::int32_t port; QByteArray text; };
    // Each case breaks one condition and keeps the others valid, so the text shows which check
    // refused. Slash and question mark are refused in a server name because they would start the
    // path and query of the URL.
    const Case cases[] = {
        {"no recipients", true, true, c("127.0.0.1"), QByteArray(), 587, c("No recipients given")},
        {"login without STARTTLS", true, false, c("127.0.0.1"), c("r@x.example"), 587, c("A login without STARTTLS is refused")},
        {"port out of range", true, true, c("127.0.0.1"), c("r@x.example"), 70000, c("Invalid port number: 70000")},
        {"a server name that would change the URL", true, true, c("evil.example/x?y"), c("r@x.example"), 587,
         c("Invalid server name or port: evil.example/x?y")},
    };
    for (const Case &k : cases) {
        // The options are set through free functions and persist between calls, so each case sets
        // them anew before sending.
        Mailvex::InitOptions();
        Mailvex::setAuthLogin(k.login ? 1 : 0);
        Mailvex::setDoStartTls(k.tls ? 1 : 0);
        EXPECT_NE(sendTo(k.server, k.to, k.port), 0) << k.name;
        EXPECT_EQ(lastError(), k.text) << k.name;
    }
}

TEST(MailvexFacade, LastErrorNeverWritesPastItsBuffer)
{
    Mailvex::InitOptions();
    Mailvex::setAuthLogin(1);
    Mailvex::setDoStartTls(1);
    // The refused name is repeated in the failure text, which makes that text longer than the
    // buffer.
    EXPECT_NE(sendTo("bad/" + QByteArray(2000, 'h'), c("r@x.example")), 0);
    // The 16 extra bytes are a guard: the text must be cut so that its terminator takes the last
    // byte of the real buffer and every "#" behind it survives.
    QByteArray buffer(Mailvex::lastErrorBufferSize + 16, '#');
    Mailvex::getLastError(buffer.data());
    EXPECT_EQ(buffer.indexOf('\0'), Mailvex::lastErrorBufferSize - 1);
    EXPECT_EQ(buffer.mid(Mailvex::lastErrorBufferSize), QByteArray(16, '#'));
}

TEST(MailvexFacade, FailureTextBecomesOneTrimmedLine)
{
    QByteArray buffer(Mailvex::lastErrorBufferSize, ' ');
    // CR and LF each become a blank, hence the two blanks in the middle, while those at the ends
    // are trimmed away.
    const QByteArray text("  Login denied\r\n(server reply 535)\n");
    std::copy(text.begin(), text.end(), buffer.begin());
    // std::copy brings no terminator along, and without one the filler would count as text.
    buffer[text.size()] = '\0';
    EXPECT_EQ(MailTransport::OneLibraryErrorLine(buffer), QStringLiteral("Login denied  (server reply 535)"));
}

TEST(MailvexFacade, HeaderValuesStayOnOneLine)
{
    Mailvex::MimeParts p;
    // A line break inside a value would begin a new header field. Each CR and LF becomes a blank,
    // so "Bcc:" stays inside the quoted name, where the double quotes are escaped with
    // backslashes.
    p.fromName = "Ops \"Night\"\r\nBcc: x@evil.example";
    p.fromAddress = "me@a.example";
    p.to = {"r@x.example"};
    p.subject = "Site\r\nX-Injected: 1";
    p.charset = "US-ASCII";
    p.body = "line\n.\nend";
    const QByteArray m = Mailvex::BuildMimeMessage(p);
    EXPECT_TRUE(m.contains("\r\nFrom: \"Ops \\\"Night\\\"  Bcc: x@evil.example\" <me@a.example>\r\n"));
    EXPECT_TRUE(m.contains("\r\nSubject: Site  X-Injected: 1\r\n"));
    EXPECT_FALSE(m.contains("\r\nBcc:"));
    // Bare LFs in the body become CRLF and a last line end is added. The lone dot is left single
    // at this stage.
    EXPECT_TRUE(m.endsWith("\r\n\r\nline\r\n.\r\nend\r\n"));
}
