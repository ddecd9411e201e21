// Lines of a message within 998 characters: folded headers, encoded words and quoted-printable
// bodies that a reader's program turns back into the same text.
#include "LineLimits.h"
#include <QList>
#include <QRegularExpression>
#include <gtest/gtest.h>

using namespace MailTransport;

namespace {
// Measures the longest line without its CRLF; text after the last line end counts as a line too.
int longest(const QByteArray &crlfText)
{
    int n = 0;
    for (const QByteArray &line : crlfText.split('\n'))
        n = qMax(n, int(line.size()) - (line.endsWith('\r') ? 1 : 0));
    return n;
}

// Undoes quoted-printable: "=3D" becomes "=", and "=" before CRLF is a soft break that vanishes.
// Each escape is three characters long, so i moves on by 2 and the loop adds the third.
QByteArray unquoted(const QByteArray &text)
{
    QByteArray out;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text.at(i) != '=')
            out += text.at(i);
        else if (text.mid(i + 1, 2) == "\r\n")
            i += 2;
        else
            out += char(text.mid(i + 1, 2).toInt(nullptr, 16)), i += 2;
    }
    return out;
}

// The value of a header field as a reader sees it: unfolded, its encoded words decoded.
QByteArray readValue(const QByteArray &field, const QByteArray &name)
{
    // Skips the name and its colon, drops the closing CRLF, then unfolds by removing only the line
    // breaks; the blank that began a continuation line belongs to the value.
    QByteArray v = field.mid(name.size() + 1);
    v.chop(2);
    v.replace("\r\n", "");
    // The blanks before an encoded word are part of the match, so neighbouring words join without
    // a gap, as mail readers show them.
    static const QRegularExpression word(QStringLiteral("\\s*=\\?[^?]+\\?Q\\?([^?]*)\\?="));
    if (!v.contains("=?"))
        return v.mid(1);
    QByteArray out;
    // Underscores become blanks before the escapes are decoded; the other way round, an underscore
    // written as =5F would turn into a blank as well.
    for (auto it = word.globalMatch(QString::fromLatin1(v)); it.hasNext();)
        out += unquoted(it.next().captured(1).toLatin1().replace('_', ' '));
    return out;
}
}

TEST(LineLimits, HeadersAreFoldedOrEncodedOnlyWhenLong)
{
    QByteArray list;
    for (int i = 0; i < 80; ++i)
        list += (i ? ", " : "") + QByteArray("Person ") + QByteArray::number(i) + "<p" + QByteArray::number(i) + "@example.org>";
    // The limit decides the form. "Subject: " takes 9 characters, so 990 more make 999 and the
    // field is folded after its name. The address list can be folded at its blanks, whereas runs
    // of 1500 or 1200 characters offer no place to break and need encoded words.
    const struct {
        const char *name;
        QByteArray value;
        bool unstructured;
        bool encoded;
    } cases[] = {
        {"Subject", "Site 12/MAIN ST  Leaks", true, false},
        {"Subject", QByteArray(990, 'a'), true, false}, // 999 characters: folded after the name
        {"To", list, false, false},
        {"Subject", QByteArray(1500, 'S') + "/Main St 1  High = 100% _done_?", true, true},
        {"Subject", "word " + QByteArray(1200, 'x') + " end", true, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.value.left(40).toStdString());
        const QByteArray f = HeaderField(c.name, c.value, c.unstructured, "US-ASCII");
        EXPECT_TRUE(f.startsWith(QByteArray(c.name) + ":"));
        EXPECT_TRUE(f.endsWith("\r\n"));
        EXPECT_LE(longest(f), 998);
        EXPECT_EQ(f.contains("=?US-ASCII?Q?"), c.encoded);
        EXPECT_EQ(readValue(f, c.name), c.value);
        // For Subject this covers values of up to 989 characters.
        if (QByteArray(c.name).size() + 2 + c.value.size() <= 998)
            EXPECT_EQ(f, QByteArray(c.name) + ": " + c.value + "\r\n") << "a short field goes as it is";
    }
    // A folded list breaks before blanks only, each line within 78 characters.
    const QByteArray to = HeaderField("To", list, false, "US-ASCII");
    // The list is about 2200 characters long, so lines of at most 78 need far more than ten folds.
    EXPECT_GT(to.count("\r\n "), 10);
    EXPECT_LE(longest(to), 78);
}

TEST(LineLimits, QuotedPrintableKeepsTheTextAndItsLineEnds)
{
    QByteArray longLine;
    while (longLine.size() < 5000)
        longLine += "Tank level = high; ";
    // Puts the awkward cases together: an overlong line containing "=", a leading dot, blanks at a
    // line's end, a byte above 127, a line of exactly 998 and an empty last line.
    const QByteArray text = "Short line\r\n" + longLine + "\r\n. a dot first\r\ntrailing blanks  \r\n"
                          + QByteArray("caf\xe9 \t=\r\n") + QByteArray(998, 'y') + "\r\n\r\n";
    EXPECT_TRUE(HasLongLine(text));
    // The limit holds for each line, not for the sum; 998 still fits, and 999 is too long even
    // without a line end.
    EXPECT_FALSE(HasLongLine(QByteArray(998, 'y') + "\r\n" + QByteArray(998, 'z')));
    EXPECT_TRUE(HasLongLine(QByteArray(999, 'y')));
    const QByteArray q = QuotedPrintable(text);
    EXPECT_LE(longest(q), 76);
    EXPECT_EQ(unquoted(q), text);
    EXPECT_TRUE(q.startsWith("Short line\r\n"));
    // Only the last of the two blanks is escaped, which is enough to keep the line from ending in
    // one.
    EXPECT_TRUE(q.contains("trailing blanks =20\r\n")) << "a blank at a line's end is written out";
    EXPECT_TRUE(q.contains("caf=E9 \t=3D\r\n"));
}
