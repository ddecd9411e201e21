#pragma once
#include "ErrorReport.h"
#include "OmbrixADODB.h"
#include <QString>
#include <functional>

// The site manager's record writers: each call is one unit of bound statements on the main
// connection under the access layer's retry rule (one failure counter per call, a pause of
// 100 to 2599 ms after each failure, the report without its SQL line and the log entry at the
// tenth), reported with the writer's own module and routine names.
namespace TableEdit {
inline const QString kSiteSetupADOR = QStringLiteral("SiteSetupADOR");
inline const QString kOmbrixDB = QStringLiteral("ombrixDB");

using Unit = OmbrixADODB::Unit;
using Step = std::function<Unit(ErrorReport::Failure &)>;

// Runs `unit` inside one transaction; Done commits, Failed rolls back and runs it again, GiveUp
// rolls back and ends without a report. True only when the unit was committed.
bool Run(const QString &module, const QString &routine, const Step &unit);

// True when the table can be opened; the access layer has retried and reported otherwise.
bool TableOpens(const QString &table);

// One bound statement of a unit (no retry, no report).
bool Exec(const QString &sql, const QVariantList &params, ErrorReport::Failure &f, Recordset *rs = nullptr);

// The failure is the database's refusal of a second row with a unique value.
bool IsUniqueViolation(const ErrorReport::Failure &f);
}
