#pragma once
#include <QString>
#include <optional>

// The one way a trapped failure is reported: the report text in the message box, then one error-log entry.
namespace ErrorReport {
struct Failure {
    QString source;       // the failing component ("Ombrix" for the suite's own code)
    qint64 number = 0;    // decimal error number
    QString description;
};

// " Error On Component: ..." to " Error Description: ...", CR LF between lines;
// with `sql` set, a last line " SQL Query: ..." follows.
QString ErrorReportText(const Failure &f, const QString &module, const QString &function,
                        const std::optional<QString> &sql = std::nullopt);

// Shows the report (style 0, empty title), then logs it under the program's name. Returns false.
bool report(const Failure &f, const QString &module, const QString &function,
            const std::optional<QString> &sql = std::nullopt);
}
