#pragma once
#include <QString>

namespace Paths {
// The folder of the running program's file: the suite's other programs and its shipped files are there.
QString programFolder();
// The base folder, where data, logs, capture files and reports go: $OMBRIX_HOME, else
// $XDG_DATA_HOME/Ombrix (~/.local/share/Ombrix when XDG_DATA_HOME is unset or not absolute).
// Created when missing; a path that cannot be made a folder is returned as it is.
QString baseFolder();
// A folder below the base folder ("data", "log", "txtfiles", "reports", "Log"), created on demand.
// Returns an empty string when it cannot be created.
QString subFolder(const QString &name);
// Why files cannot be written in `folder`: "the base folder ... is not a folder", "... is read-only",
// "... is full", named with `what` ("the base folder"); empty when a file can be written there.
QString writeFault(const QString &folder, const QString &what);
// The running program's file name without extension ("ombrix_p").
QString programName();
}
