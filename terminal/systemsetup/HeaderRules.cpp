/*
 * Passes the four header lines between the site record, the text boxes and the console. fill reads
 * the record, store writes it, and saveBatch works from the lines it is given, not from the
 * record.
 */
#include "HeaderRules.h"
#include "SiteSetUp.h"
#include "SiteSetupRecord.h"

namespace HeaderRules {

namespace {
QString *line(SiteSetupRecord &s, int n)
{
    // The pointers lead into the caller's record, so a write changes it directly. n must be 0 to
    // 3; there is no check here, and the loop in store keeps to that range.
    QString *lines[] = {&s.Header1, &s.Header2, &s.Header3, &s.Header4};
    return lines[n];
}
}

QStringList readBatch() { return {QStringLiteral("i50301"), QStringLiteral("i50302"), QStringLiteral("i50303"), QStringLiteral("i50304")}; }

QStringList fill(const SiteSetupRecord &site)
{
    QStringList out;
    for (const QString &h : {site.Header1, site.Header2, site.Header3, site.Header4}) {
        // The list's elements are const, so a copy is trimmed. Only blanks at the end go, such as
        // the padding saveBatch adds; leading ones stay.
        QString t = h;
        while (t.endsWith(QLatin1Char(' '))) t.chop(1);
        out << t;
    }
    return out;
}

int firstUnprintable(const QStringList &lines)
{
    for (int i = 0; i < lines.size(); ++i)
        if (!SiteSetUp::IsPrintableText(lines[i])) return i;
    return -1;
}

void store(SiteSetupRecord &site, const QStringList &lines)
{
    // With fewer than four lines the rest of the record keeps its old text; lines beyond the
    // fourth are ignored.
    for (int n = 0; n < 4 && n < lines.size(); ++n) *line(site, n) = lines[n];
}

QStringList saveBatch(const QStringList &lines)
{
    QStringList batch;
    for (int n = 0; n < 4; ++n) {
        // A missing line is sent as 20 blanks. "ABC" as the first line goes out as "S50301ABC" and
        // 17 blanks.
        const QString text = n < lines.size() ? lines[n] : QString();
        // A stored line longer than the console's field goes as its first 20 characters.
        batch << QStringLiteral("S5030") + QString::number(n + 1) + text.left(kLineLength).leftJustified(kLineLength);
    }
    return batch + readBatch();
}

}
