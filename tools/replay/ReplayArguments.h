#pragma once
#include "ReplayRunner.h"
#include <QStringList>
#include <optional>

// The command line of ombrix_replay, checked before the database is opened.
struct ReplayArguments {
    enum class Outcome { Run, Help, Refused };
    Outcome outcome = Outcome::Refused;
    QString problem;  // Refused: one line naming what is wrong
    QString helpText; // Help
    ReplayRunner::Options options;
    QList<ReplayInput> inputs; // the files, in order

    static ReplayArguments parse(const QStringList &arguments);
};
