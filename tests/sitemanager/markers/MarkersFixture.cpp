/*
 * Builds the fleet, the alarm types and the calibration folder that the marker tests run on, and
 * provides helpers to add rows, files and a web application. State kept in modKelmo, ombrixdb and
 * modTabulonSupport outlives a fixture object, so it is reset both before and after each test.
 * Database rows go in first and the tree is rebuilt last, because it is built from them.
 */
#include "MarkersFixture.h"
#include "modKelmo.h"
#include "modTabulonSupport.h"
#include "ombrixdb.h"
#include <QDir>
#include <QFile>

void MarkersTest::SetUp()
{
    OmbrixTest::SetUp();
    ASSERT_TRUE(dir.isValid());
    modKelmo::resetState();
    modKelmo::vars().LocalIPText = QStringLiteral("127.0.0.1");
    // The loaded alarm types are dropped before the table is rewritten and loaded again after it,
    // so none from an earlier test remain.
    ombrixdb::ResetAlarmTypeInformation();
    exec("DELETE FROM [Alarm Type Information]");
    exec("INSERT INTO [Alarm Type Information] ([Alarm Category], [Alarm Type], [Alarm Level], [Alarm Text Code]) VALUES"
         " ('02', '05', 2, 1004), ('03', '01', 1, 1007), ('99', '01', 2, 1008)");
    ASSERT_TRUE(ombrixdb::LoadAlarmTypeInformation());
    // The processor "installed": its settings file in a folder the support module looks in.
    QDir(env().base()).mkpath(QStringLiteral("tabulon/txtfiles"));
    QFile ini(env().path("tabulon/TabulonFileProcessor.ini"));
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    ini.write("[local]\nbasepath=" + env().path("tabulon").toLocal8Bit() + "/\n");
    ini.close();
    modTabulonSupport::resetForTest(env().path("tabulon"));
    group(10, 2, "Region");
    group(11, 10, "Area");
    group(12, 11, "District");
    site(12, 12, "Deep");
    site(13, 10, "Near");
    site(14, 2, "Top", 1);
    // Groups or sites a test adds after this point need another rebuild to appear in the tree.
    tree.RebuildTree(false);
}

void MarkersTest::TearDown()
{
    // The web application process ends before the state it was used with is reset.
    vorn.reset();
    modKelmo::resetState();
    modTabulonSupport::resetForTest();
    ombrixdb::ResetAlarmTypeInformation();
    OmbrixTest::TearDown();
}

// A group's link row carries Site ID 0; that is what sets it apart from a site's row.
void MarkersTest::group(qint32 id, qint32 parent, const QString &label)
{
    exec("INSERT OR REPLACE INTO [Group Setup Information] ([Group ID], [Label]) VALUES (?, ?)", {id, label});
    exec("INSERT INTO [Group Data] ([Group ID], [Parent Group ID], [Site ID]) VALUES (?, ?, 0)", {id, parent});
}

// A site's link row names its group twice, as group and as parent: site 13 in group 10 gives (10,
// 10, 13).
void MarkersTest::site(qint32 id, qint32 groupId, const QString &label, int dispType)
{
    exec("INSERT INTO [Site Setup] ([Site ID], [Label], [Remove], [DispType]) VALUES (?, ?, 0, ?)",
         {id, label, QString::number(dispType)});
    exec("INSERT INTO [Group Data] ([Group ID], [Parent Group ID], [Site ID]) VALUES (?, ?, ?)", {groupId, groupId, id});
}

void MarkersTest::alarm(qint32 siteId, const QString &category, const QString &type, qint32 device,
                        const QString &priority, int viewed)
{
    exec("INSERT INTO [Alarm Data] ([Site ID], [Device ID], [Alarm Category], [Alarm Type], [Priority Code], [Alarm Viewed])"
         " VALUES (?, ?, ?, ?, ?, ?)",
         {siteId, device, category, type, priority, viewed});
}

void MarkersTest::startVorn(const QStringList &behaviour, const QStringList &extraArgs)
{
    vorn = std::make_unique<VornSimProcess>();
    // Removes the call record of an earlier run, so that what a test reads comes from this
    // process.
    QFile::remove(QDir(dir.path()).filePath(QStringLiteral("calls.txt")));
    QString error;
    ASSERT_TRUE(vorn->start(dir.path(), behaviour, &error, extraArgs)) << error.toStdString();
}

QString MarkersTest::txtFiles() { return env().path("tabulon/txtfiles") + QLatin1Char('/'); }

void MarkersTest::calibrationFile(const QString &name, const QByteArray &content)
{
    QFile f(txtFiles() + name);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(content);
}

// Nodes are numbered from 1, so 0 means that no node has this tag.
int MarkersTest::nodeOf(const QString &tag) const
{
    for (int i = 1; i <= tree.nodeCount(); ++i)
        if (tree.node(i).tag == tag)
            return i;
    return 0;
}
