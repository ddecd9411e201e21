#pragma once
#include "OmbrixFixture.h"
#include <QDateTime>

// The poller's tests within one process: a due inventory row (a minute ago) of site 70.
class PollerUnitTest : public OmbrixTest {
protected:
    bool addDueRow(int retries)
    {
        const QDateTime due = QDateTime::currentDateTime().addSecs(-60);
        return exec("INSERT INTO [Polling Queue] ([Site ID], [Date & time], [Data Type], [Storage Type], [Retries],"
                    " [Attempts], [Poll in Process], [Current Item Polling], [Last Attempt], [Period], [Collection Type Id])"
                    " VALUES (70, ?, '5', '0', ?, 0, 0, 0, ?, 1, 0)",
                    {due, retries, due.addSecs(-3600)});
    }
};
