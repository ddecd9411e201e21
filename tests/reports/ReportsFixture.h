#pragma once
#include "OmbrixFixture.h"
#include "ReportRunHost.h"
#include <QSqlDatabase>
#include <QStringList>
#include <utility>

// A main database with four sites, their set-up rows and data rows around one report period,
// templates in a program folder, and ways to read a report database afterwards.
//
// Sites (label, type): 101 Bravo "1" ([DPX], [Vac], [ZSLD], language 12), 102 Alpha "1" (language
// 3), 103 Charlie "4", 104 Delta "3" (language 10), 105 Echo "3" in no group. Group 10 below the
// root group 2 holds 101, 102 and 103; 104 sits in the root itself.
// Site s has tanks s*10+1 and s*10+2 (active, product s*10+1) and s*10+3 (inactive, product
// s*10+2); sensors s*10+1 (type 28, Vantro 8), s*10+2 (type 5), s*10+3 (type 63); line, pump,
// relay, input, contact and comm s*10+1. Each data key has rows at the five times below.
class ReportsTest : public OmbrixTest {
protected:
    void SetUp() override;
    void TearDown() override;

    static QDateTime periodStart() { return QDateTime(QDate(2026, 3, 9), QTime(12, 0)); }
    static QDateTime periodEnd() { return QDateTime(QDate(2026, 3, 10), QTime(12, 0)); }
    // Two times outside the period (a minute before, 30 s after its last minute), three inside.
    static QStringList rowTimes();
    void seed();

    // The program folder holding reports/<name>.rpt for the template names given.
    QString programFolder(const QStringList &templates);
    // The same with every template of every report type, plain and with the "-t" suffix.
    QString programFolderWithAllTemplates();
    // A query on a report data source, the first column of the first row.
    QVariant reportScalar(const QString &dsn, const QString &sql, const QVariantList &params = {});
    QList<qint64> reportColumn(const QString &dsn, const QString &sql);
};

// Records what a run asks of its window.
class RecordingHost : public ReportRunHost {
public:
    void BumpProgress() override { progress = std::min(progress + 1, 100); }
    void setProgress(int value) override { progress = value; }
    void setProgressVisible(bool visible) override { barShown = visible; }
    void setBusy(bool busy) override { this->busy = busy; }
    void waitSeconds(int seconds) override { waits << seconds; }
    void OpenReportViewer(const QString &templateFile, const QString &title, const QString &dataSource) override
    {
        opened << QStringList{templateFile, title, dataSource};
    }
    void ShowReportViewer(int count, int index) override { shown << std::pair{count, index}; }

    int progress = 0;
    bool barShown = false;
    bool busy = false;
    QList<int> waits;
    QList<QStringList> opened;
    QList<std::pair<int, int>> shown;
};
