/*
 * Feeds raw server bytes to the reader and checks where it cuts them into replies. feed() returns
 * the replies that the new chunk completes, and the reader holds an unfinished rest for the next
 * call, so a case uses one reader for all its chunks. A malformed line comes back as a reply with
 * code -1 and is not dropped silently.
 */
#include "SmtpReplyReader.h"
#include "OmbrixFixture.h"
#include <gtest/gtest.h>

using namespace MailTransport;

TEST(SmtpReplyReader, RepliesAreCutAtTheirLastLine)
{
    struct Case {
        const char *name;
        QList<QByteArray> chunks;
        QList<int> codes;       // replies complete after the last chunk
        QString lastText;
    };
    const Case cases[] = {
        {"one line", {"220 ready\r\n"}, {220}, QStringLiteral("220 ready")},
        {"two pieces count once", {"25", "0 OK\r", "\n"}, {250}, QStringLiteral("250 OK")},
        {"no line feed yet", {"250 OK"}, {}, QString()},
        {"multi-line counts once", {"250-first\r\n250-second\r\n", "250 last\r\n"}, {250},
         QStringLiteral("250 first second last")},
        {"two replies in one piece", {"250 a\r\n354 go\r\n"}, {250, 354}, QStringLiteral("354 go")},
        {"bare LF ends a line", {"221 bye\n"}, {221}, QStringLiteral("221 bye")},
        {"code alone", {"250\r\n"}, {250}, QStringLiteral("250")},
        {"no code", {"hello there\r\n"}, {-1}, QStringLiteral("hello there")},
        {"two digits", {"25 OK\r\n"}, {-1}, QStringLiteral("25 OK")},
        {"bad line inside a multi-line reply", {"250-a\r\nxx\r\n"}, {-1}, QStringLiteral("xx")},
    };
    for (const Case &c : cases) {
        SmtpReplyReader reader;
        QList<SmtpReply> replies;
        for (const QByteArray &chunk : c.chunks)
            replies += reader.feed(chunk);
        QList<int> codes;
        for (const SmtpReply &r : replies)
            codes << r.code;
        EXPECT_EQ(codes, c.codes) << c.name;
        // "250 OK" without a line feed completes nothing, and last() must not be called on an
        // empty list.
        if (!replies.isEmpty())
            EXPECT_EQ(replies.last().text, c.lastText) << c.name;
    }
}

TEST(SmtpReplyReader, EndlessLineIsMalformedNotKept)
{
    SmtpReplyReader reader;
    // No line feed comes, so the length limit alone has to end the line, and the leading 222 must
    // not pass for a code.
    const QList<SmtpReply> replies = reader.feed(QByteArray(SmtpReplyReader::maxLineLength + 10, '2'));
    ASSERT_EQ(replies.size(), 1);
    EXPECT_EQ(replies.first().code, -1);
    EXPECT_FALSE(reader.hasPartial());
}
