/*
 * Turns each error into one CSV record and appends it to the log file, opening and closing the
 * file for each entry. LogError takes the path from LogFileName and the text from FormatRecord,
 * which passes each field through CsvField. Failures to open or write are reported to the Qt log
 * and by the return value.
 */
#include "uErrorLog.h"
#include "Clock.h"
#include "Paths.h"
#include "uExceptions.h"
#include "unt_DateUtils.h"
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcErrorLog, "ombrix.commserver.errorlog")

namespace uErrorLog {
QString LogFileName()
{
    const QString folder = Paths::subFolder(QStringLiteral("Log"));
    // An empty name tells LogError that there is no folder to write to.
    if (folder.isEmpty())
        return QString();
    return QDir(folder).filePath(QStringLiteral("ErrorLog.csv"));
}

QString CsvField(const QString &text)
{
    static const QString special = QStringLiteral(",\"\r\n");
    bool quote = false;
    for (const QChar c : text)
        quote = quote || special.contains(c);
    if (!quote)
        return text;
    // Inner quotes are doubled, so a"b becomes "a""b". Line breaks stay inside the quotes, which
    // keeps a multi-line exception message in one field.
    return QLatin1Char('"') + QString(text).replace(QStringLiteral("\""), QStringLiteral("\"\"")) + QLatin1Char('"');
}

QString FormatRecord(int code, const QString &unitName, const QString &procName, const QString &msg,
                     const QString &exceptionMessage)
{
    const QStringList fields{Paths::programName(), QString::number(code), unitName, procName, msg,
                             exceptionMessage, unt_DateUtils::FormatC(Clock::now())};
    QStringList out;
    for (const QString &f : fields)
        out << CsvField(f);
    return out.join(QLatin1Char(','));
}

bool LogError(int code, const QString &unitName, const QString &procName, const QString &msg, const Exception *e)
{
    const QString name = LogFileName();
    if (name.isEmpty())
        return false;
    QFile f(name);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Append)) {
        qCWarning(lcErrorLog) << "cannot open" << name << f.errorString();
        return false;
    }
    const QByteArray line = (FormatRecord(code, unitName, procName, msg, e ? e->Message() : QString())
                             + QLatin1String(CRLF)).toUtf8();
    // QFile buffers its output, so a full disk may show up only at the flush; both results are
    // needed before reporting success.
    if (f.write(line) != line.size() || !f.flush()) {
        qCWarning(lcErrorLog) << "cannot write" << name << f.errorString();
        return false;
    }
    return true;
}

bool LogWarning(int code, const QString &unitName, const QString &procName, const QString &msg, const Exception *e)
{
    return LogError(code, unitName, procName, msg, e);
}
}
