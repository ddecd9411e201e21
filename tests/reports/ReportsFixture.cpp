#include "ReportsFixture.h"
#include "Clock.h"
#include "OmbrixADODB.h"
#include "ReportState.h"
#include "ReportTypes.h"
#include <QDir>
#include <QFile>
#include <QSqlError>
#include <QSqlQuery>

void ReportsTest::SetUp()
{
    OmbrixTest::SetUp();
    // 40 s past the end of the period and 10 s after the latest seeded row, so the data rows lie
    // in the past. Cut to the minute, the last day from here is exactly periodStart() to
    // periodEnd().
    Clock::set(QDateTime(QDate(2026, 3, 10), QTime(12, 0, 40)));
    // The suffix is program-wide and completes the report database names: "Inventr" becomes the
    // data source "Inventrs". TearDown() must clear it or it would carry over into the next test.
    strReportDbSuffix() = QStringLiteral("s");
    seed();
}

void ReportsTest::TearDown()
{
    OmbrixADODB::CloseNewDBConnection();
    // The read helpers return early when the open fails and don't remove the name then, so a
    // connection registered by that attempt could still be here.
    if (QSqlDatabase::contains(QStringLiteral("reportcheck")))
        QSqlDatabase::removeDatabase(QStringLiteral("reportcheck"));
    strReportDbSuffix().clear();
    OmbrixTest::TearDown();
}

QStringList ReportsTest::rowTimes()
{
    // The second and fourth times lie exactly on the bounds of the period, so a comparison that
    // leaves out either end loses a row. seed() also picks the third by its index, so the order
    // matters.
    return {QStringLiteral("2026-03-09 11:59:00"), QStringLiteral("2026-03-09 12:00:00"),
            QStringLiteral("2026-03-10 03:15:20"), QStringLiteral("2026-03-10 12:00:00"),
            QStringLiteral("2026-03-10 12:00:30")};
}

void ReportsTest::seed()
{
    // The labels don't follow the IDs (102 Alpha sorts before 101 Bravo), which tells an order by
    // label from an order by ID. Set flags are -1, and a site without a language has an empty
    // text, not NULL.
    const struct {
        int id;
        const char *label, *type, *language;
        int dpx, vac, zsld;
    } sites[] = {{101, "Bravo", "1", "12", -1, -1, -1}, {102, "Alpha", "1", "3", 0, 0, 0}, {103, "Charlie", "4", "", 0, 0, 0},
                 {104, "Delta", "3", "10", 0, 0, 0}, {105, "Echo", "3", "", 0, 0, 0}};
    // A failed ASSERT leaves only seed(), but as a fatal failure during SetUp() it also keeps the
    // test body from running.
    for (const auto &s : sites)
        ASSERT_TRUE(exec(QStringLiteral("INSERT INTO [Site Setup] ([Site ID], [Label], [Type], [Language], [DPX], [Vac], [ZSLD],"
                                        " [Header1]) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
                         {s.id, s.label, s.type, s.language, s.dpx, s.vac, s.zsld, QStringLiteral("Head %1").arg(s.id)}));
    // Two kinds of row: (10, 2, 0) hangs group 10 below group 2 and names no site, while the rows
    // with parent 0 place a site in a group. Site 105 has no row here.
    ASSERT_TRUE(exec(QStringLiteral("INSERT INTO [Group Data] ([Group ID], [Parent Group ID], [Site ID]) VALUES "
                                    "(10, 2, 0), (10, 0, 101), (10, 0, 102), (10, 0, 103), (2, 0, 104)")));
    const QStringList times = rowTimes();
    for (int site = 101; site <= 105; ++site) {
        // Site 101 gives 1010, so its keys are 1011 to 1013 and can't meet those of site 102,
        // which start at 1021. The same number serves as tank, product, sensor and line key in
        // different tables.
        const int b = site * 10;
        const QVariantList ids{b + 1, site};
        // The doubled quote stores Reg'ular, a label that breaks SQL built without escaping. The
        // second tank has a NULL label, and the product of the inactive third tank has no active
        // tank.
        exec(QStringLiteral("INSERT INTO [Tank Setup Information] ([Tank ID], [Site ID], [Product ID], [Tank Number], [Active Flag],"
                            " [Label]) VALUES (?, ?, ?, 1, 2, 'Reg''ular'), (?, ?, ?, 2, 2, NULL), (?, ?, ?, 3, 0, 'Off')"),
             {b + 1, site, b + 1, b + 2, site, b + 1, b + 3, site, b + 2});
        exec(QStringLiteral("INSERT INTO [Product Setup Information] ([Product ID], [Site ID], [Product Number], [Label],"
                            " [Tank3 Label]) VALUES (?, ?, 1, 'Unleaded', 'stale'), (?, ?, 2, 'Diesel', NULL)"),
             {b + 1, site, b + 2, site});
        // Sensor numbers run against the IDs: ordered by number, site 101 gives 1012, 1011, 1013.
        exec(QStringLiteral("INSERT INTO [Sensor Setup Information] ([Sensor ID], [Site ID], [Sensor Number], [Type], [Smart Type])"
                            " VALUES (?, ?, 2, 28, 8), (?, ?, 1, 5, 0), (?, ?, 3, 63, 0)"),
             {b + 1, site, b + 2, site, b + 3, site});
        for (const char *t : {"Line Setup Information", "Pump Setup Information", "Relay Setup Information",
                              "Input Setup Information", "Contact Setup Information", "Comm Setup Information"}) {
            const QString table = QString::fromLatin1(t);
            // The key column is the first word of the table name plus " ID", so "Pump Setup
            // Information" gives [Pump ID]. Names can't be bound as parameters, so they go into
            // the text.
            const QString key = table.section(QLatin1Char(' '), 0, 0) + QStringLiteral(" ID");
            exec(QStringLiteral("INSERT INTO [%1] ([%2], [Site ID]) VALUES (?, ?)").arg(table, key), ids);
        }
        // Hose 2 goes in before hose 1, and both IDs repeat at each site, so a hose is told apart
        // only together with its site.
        exec(QStringLiteral("INSERT INTO [Hoses] ([Site ID], [Hose ID]) VALUES (?, 2), (?, 1)"), {site, site});
        exec(QStringLiteral("INSERT INTO [Hose Labels] ([Site ID], [Hose Label ID], [Hose Label]) VALUES (?, 1, 'H')"), {site});
        exec(QStringLiteral("INSERT INTO [Custom Alarms] ([Site ID], [Alarm Text]) VALUES (?, 'C')"), {site});
        for (const QString &t : times) {
            // The inactive third tank gets no readings.
            for (int tank : {b + 1, b + 2})
                exec(QStringLiteral("INSERT INTO [Inventory Data] ([Tank ID], [Date & time], [Inventory Type]) VALUES (?, ?, 0)"),
                     {tank, t});
            exec(QStringLiteral("INSERT INTO [Delivery Data] ([Tank ID], [Site ID], [Starting Date & time]) VALUES (?, ?, ?)"),
                 {b + 1, site, t});
            exec(QStringLiteral("INSERT INTO [Adjusted Delivery Data] ([Tank ID], [Site ID], [Starting Date & time])"
                                " VALUES (?, ?, ?)"), {b + 1, site, t});
            exec(QStringLiteral("INSERT INTO [DPX Data] ([Product ID], [Opening Date & time], [Shift]) VALUES (?, ?, 0)"), {b + 1, t});
            exec(QStringLiteral("INSERT INTO [Alarm Data] ([Site ID], [Date & time]) VALUES (?, ?)"), {site, t});
            exec(QStringLiteral("INSERT INTO [Line Leak Test Compliance Data] ([Line ID], [Date & time]) VALUES (?, ?)"), {b + 1, t});
            for (int sensor : {b + 1, b + 2, b + 3})
                exec(QStringLiteral("INSERT INTO [Sensor Test Compliance Data] ([Sensor ID], [Date & time]) VALUES (?, ?)"),
                     {sensor, t});
            for (int sensor : {b + 1, b + 2})
                exec(QStringLiteral("INSERT INTO [Zorv Sump Leak Test Compliance Data] ([Sensor ID], [Date & time]) VALUES (?, ?)"),
                     {sensor, t});
            exec(QStringLiteral("INSERT INTO [Vac Sensor Diag Data] ([SiteID], [DiagDate]) VALUES (?, ?)"), {site, t});
            exec(QStringLiteral("INSERT INTO [Tank Leak Test Compliance Data] ([Tank ID], [Date & time]) VALUES (?, ?)"), {b + 1, t});
            exec(QStringLiteral("INSERT INTO [Tanker Load Data] ([TankID], [StartDate]) VALUES (?, ?)"), {b + 1, t});
        }
        // The shift readings: opening (1) and closing (2) in the period; a second reconciliation shift.
        for (int tank : {b + 1, b + 2})
            exec(QStringLiteral("INSERT INTO [Inventory Data] ([Tank ID], [Date & time], [Inventory Type]) VALUES "
                                "(?, '2026-03-10 03:15:40', 2), (?, '2026-03-10 03:15:10', 1)"), {tank, tank});
        // Same product and opening time (03:15:20) as a row of the loop above, so only [Shift]
        // tells the two apart. The readings just added lie 10 s before and 20 s after that time.
        exec(QStringLiteral("INSERT INTO [DPX Data] ([Product ID], [Opening Date & time], [Shift]) VALUES (?, ?, 1)"),
             {b + 1, times[2]});
    }
}

QString ReportsTest::programFolder(const QStringList &templates)
{
    const QString folder = env().path(QStringLiteral("program"));
    QDir().mkpath(folder + QStringLiteral("/reports"));
    for (const QString &t : templates) {
        QFile f(folder + QStringLiteral("/reports/") + t + QStringLiteral(".rpt"));
        // Opening for writing is enough to create the file, which stays empty. A second call for
        // the same folder adds its templates to those already there.
        f.open(QIODevice::WriteOnly);
    }
    return folder;
}

QString ReportsTest::programFolderWithAllTemplates()
{
    QStringList templates;
    // Types that share a template base just create the same file again. No file is made for the
    // suffixes "-g" and "-r".
    for (int type : ReportTypes::allTypes())
        if (const ReportTypes::TypeInfo *i = ReportTypes::info(type))
            templates << i->templateBase << i->templateBase + QStringLiteral("-t");
    return programFolder(templates);
}

QList<qint64> ReportsTest::reportColumn(const QString &dsn, const QString &sql)
{
    QString why;
    const QString name = QStringLiteral("reportcheck");
    if (!OmbrixADODB::OpenDataSource(dsn, name, QString(), &why)) {
        // ADD_FAILURE records the error and goes on; the ASSERT macros can't be used in a function
        // that returns a value. The recorded failure tells this empty list from a query without
        // rows.
        ADD_FAILURE() << why.toStdString();
        return {};
    }
    QList<qint64> out;
    {
        // The inner block ends the query and its connection handle before removeDatabase(), which
        // otherwise warns that the connection is still in use. After a failed exec() next() is
        // false, so the list stays empty.
        QSqlQuery q(QSqlDatabase::database(name));
        if (!q.exec(sql))
            ADD_FAILURE() << sql.toStdString() << ": " << q.lastError().text().toStdString();
        while (q.next())
            out << q.value(0).toLongLong();
    }
    QSqlDatabase::database(name).close();
    QSqlDatabase::removeDatabase(name);
    return out;
}

QVariant ReportsTest::reportScalar(const QString &dsn, const QString &sql, const QVariantList &params)
{
    QString why;
    const QString name = QStringLiteral("reportcheck");
    if (!OmbrixADODB::OpenDataSource(dsn, name, QString(), &why)) {
        ADD_FAILURE() << why.toStdString();
        return {};
    }
    // Stays invalid when the query fails or finds no row; only the failure is also recorded.
    QVariant v;
    {
        QSqlQuery q(QSqlDatabase::database(name));
        // The values are bound by position, so params must follow the order of the question marks
        // in sql.
        q.prepare(sql);
        for (const QVariant &p : params)
            q.addBindValue(p);
        if (!q.exec())
            ADD_FAILURE() << sql.toStdString() << ": " << q.lastError().text().toStdString();
        else if (q.next())
            v = q.value(0);
    }
    QSqlDatabase::database(name).close();
    QSqlDatabase::removeDatabase(name);
    return v;
}
