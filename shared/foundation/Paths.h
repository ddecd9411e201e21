#pragma once
#include <QString>

// The base folder: the folder of the running program's file, or $OMBRIX_HOME.
namespace Paths {
QString baseFolder();
// A folder below the base folder ("data", "log", "txtfiles", "reports", "Log"), created on demand.
// Returns an empty string when it cannot be created.
QString subFolder(const QString &name);
// The running program's file name without extension ("ombrix_p").
QString programName();
}
