/*
 * Writes a text summary of how the sites are reached, one line of "**"-separated fields for each,
 * and offers a test for printable text. WriteSiteSetupFile joins three selections, one for each
 * connection type, into one query and passes its rows through line(), whose helpers pad or replace
 * the values. A value that may not be missing or too long raises LineError, which ends the writing
 * while the lines before it stay in the file.
 */
#include "SiteSetUp.h"
#include "OmbrixADODB.h"
#include "Paths.h"
#include "SiteSetupRecord.h"
#include "TxtFile.h"
#include <QStringList>
#include <stdexcept>

namespace SiteSetUp {
namespace {
// A type of its own, so that the catch in WriteSiteSetupFile takes only a line that could not be
// built and lets other errors through.
struct LineError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// One selection of the summary query: its kind literal, port column, dial number column and
// connection type.
QString selection(const char *kind, const char *port, const char *number, const char *type)
{
    // The three selections have to yield the same columns in the same order, since they are joined
    // by UNION. In standard SQL a null prefix, number or postfix makes the whole Dial null, and
    // line() then writes a single blank for it.
    return QStringLiteral("SELECT [Site ID] AS [Site ID], Label AS Label, [Software Version] AS [Software Version], "
                          "[Security Enabled] AS [Security Enabled], '%1' AS Kind, %2 AS Port, [Data Bits] AS [Data Bits], "
                          "[Data Parity] AS [Data Parity], [Data Stop Bits] AS [Data Stop Bits], "
                          "rtrim([Data Dial Prefix]) || ' ' || rtrim(%3) || ' ' || rtrim([Data Dial Postfix]) AS Dial "
                          "FROM [Site Setup] WHERE [Site Id] <> 0 and [Connection Type] = '%4'")
        .arg(QLatin1String(kind), QLatin1String(port), QLatin1String(number), QLatin1String(type));
}

QString padded(const QVariant &v, int width)
{
    // Text is never cut to fit: exactly `width` characters pass unchanged and one more raises the
    // error. Callers that accept a null have to handle it first, as line() does for the version.
    if (v.isNull()) throw LineError("no value");
    const QString t = v.toString();
    if (t.size() > width) throw LineError("too long");
    return t.leftJustified(width, QLatin1Char(' '));
}

QString textOrBlank(const QVariant &v) { return v.isNull() ? QStringLiteral(" ") : v.toString(); }

QString parity(const QVariant &v)
{
    // Each result is four characters wide, so the column stays aligned. A value other than 0 or 1
    // is written as "None", while a null leaves the field blank.
    if (v.isNull()) return QStringLiteral("    ");
    const QString p = v.toString();
    if (p == QLatin1String("1")) return QStringLiteral("Odd ");
    if (p == QLatin1String("0")) return QStringLiteral("Even");
    return QStringLiteral("None");
}

QString line(const Recordset &rs)
{
    const QVariant version = rs.value(QStringLiteral("Software Version"));
    QStringList f;
    // The id is filled with zeros to five digits, so 17 becomes "00017"; a longer id is not
    // shortened. The label has no replacement for null, so a site without one raises LineError.
    f << QStringLiteral("%1").arg(rs.integer(QStringLiteral("Site ID")), 5, 10, QLatin1Char('0'))
      << padded(rs.value(QStringLiteral("Label")), 60)
      << (version.isNull() ? QString(24, QLatin1Char(' ')) : padded(version, 24))
      << textOrBlank(rs.value(QStringLiteral("Security Enabled")))
      << QString(6, QLatin1Char(' '))
      << rs.text(QStringLiteral("Kind"))
      << textOrBlank(rs.value(QStringLiteral("Port")))
      << textOrBlank(rs.value(QStringLiteral("Data Bits")))
      << parity(rs.value(QStringLiteral("Data Parity")))
      << textOrBlank(rs.value(QStringLiteral("Data Stop Bits")))
      << textOrBlank(rs.value(QStringLiteral("Dial")));
    return f.join(QStringLiteral("**"));
}
} // namespace

QString SiteSetupFilePath(qint32 siteId)
{
    return Paths::subFolder(QStringLiteral("txtfiles")) + QStringLiteral("/SSU")
         + QStringLiteral("%1").arg(siteId, 5, 10, QLatin1Char('0')) + QStringLiteral(".txt");
}

void WriteSiteSetupFile()
{
    // The current site only names the file; the lines cover every site with a non-zero id and one
    // of the three connection types. The file is made before the query runs, so a failed query
    // leaves it empty.
    if (!TxtFile::OpenTextFileNew(SiteSetupFilePath(CurrentSite().SiteID))) return;
    // The kind texts are filled with blanks to eight characters to keep the column even. The final
    // Order by sorts the joined result, not just the last selection.
    const QString sql = selection("Com Port", "[COM Port]", "[Data Dial Number]", "1") + QStringLiteral(" UNION ")
                      + selection("Modem   ", "[Modem COM Port]", "[Data Dial Number]", "2") + QStringLiteral(" UNION ")
                      + selection("TCP/IP  ", "[TCPPort]", "[TCPAddress]", "3") + QStringLiteral(" Order by Label ");
    Recordset rs;
    if (OmbrixADODB::ExecuteSqlWRet(sql, rs)) {
        // line() is evaluated before WriteTextLine is called, so a row that fails leaves no
        // partial line. The recordset and the file are closed after a caught LineError too.
        try {
            for (; !rs.eof(); rs.moveNext())
                if (!TxtFile::WriteTextLine(line(rs))) break;
        } catch (const LineError &) {
        }
        rs.close();
    }
    TxtFile::CloseTextFile();
}

bool IsPrintableText(const QString &text)
{
    // The limits are those of printable ASCII: a tab (9) or an accented letter such as é (233)
    // makes the text fail.
    for (QChar c : text)
        if (c.unicode() < 32 || c.unicode() > 126) return false;
    return true;
}
}
