/*
 * Turns a failure into report lines separated by CR LF, hands that text to the message box and
 * then writes a shorter entry to the error log.
 */
#include "ErrorReport.h"
#include "Paths.h"
#include "modErrorLog.h"
#include "modModelessMsgBox.h"

namespace ErrorReport {
QString ErrorReportText(const Failure &f, const QString &module, const QString &function,
                        const std::optional<QString> &sql)
{
    const QString crlf = QStringLiteral("\r\n");
    QString text = QStringLiteral(" Error On Component: ") + f.source + crlf
                 + QStringLiteral(" Module Name: ") + module + crlf
                 + QStringLiteral(" Function Name: ") + function + crlf
                 + QStringLiteral(" Error Number: ") + QString::number(f.number) + crlf
                 + QStringLiteral(" Error Description: ") + f.description;
    // A query that is set but empty still gets its line; nullopt alone leaves it out.
    if (sql)
        text += crlf + QStringLiteral(" SQL Query: ") + *sql;
    return text;
}

bool report(const Failure &f, const QString &module, const QString &function, const std::optional<QString> &sql)
{
    modModelessMsgBox::ModelessMsgBox(ErrorReportText(f, module, function, sql), 0);
    // The log entry names the place as "module:function" and carries number and description; the
    // component and the query appear in the box alone.
    modErrorLog::LogError(Paths::programName(), module + QLatin1Char(':') + function,
                          QStringLiteral("Err: ") + QString::number(f.number) + QStringLiteral(" Desc: ") + f.description,
                          QString());
    return false;
}
}
