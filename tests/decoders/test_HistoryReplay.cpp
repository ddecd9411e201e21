// The replay tool run as a process on recorded answers of every history and alarm family, each
// into a fresh database and capture folder; the rows and capture files are compared with the
// expected ones kept beside the recordings. With OMBRIX_WRITE_EXPECTED=1 the test writes them.
#include "OmbrixADODB.h"
#include "OmbrixFixture.h"
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSqlQuery>
#include <QSqlRecord>

namespace {

const QString kFixtures = QStringLiteral(OMBRIX_SOURCE_DIR "/tests/fixtures/decoders/history");

struct Family {
    const char *name;
    int site;
    QStringList tables;
};

void PrintTo(const Family &f, std::ostream *os) { *os << f.name; }

const QList<Family> &families()
{
    static const QList<Family> list = {
        {"alarms", 21, {"Alarm Data", "Custom Alarms"}},
        {"alarms_m2", 22, {"Alarm Data"}},
        {"inventory", 21, {"Inventory Data"}},
        {"tankerloads", 21, {"Tanker Load Data"}},
        {"leaktests", 21, {"Tank Leak Test Compliance Data", "Inventory Data"}},
        {"deliveries", 21, {"Delivery Data", "Adjusted Delivery Data", "DPX Data", "Product Setup Information"}},
        {"lineleak", 21, {"Line Leak Test Compliance Data", "Line Setup Information"}},
        {"sensors", 21,
         {"Sensor Setup Information", "Sensor Test Compliance Data", "Vac Sensor Diag Data", "Hose Labels", "Hoses",
          "Zorv Sump Leak Test Compliance Data"}},
    };
    return list;
}

QString valueText(const QVariant &v)
{
    if (v.isNull()) return QStringLiteral("NULL");
    switch (v.typeId()) {
    case QMetaType::Double: return QString::number(v.toDouble(), 'g', 10);
    case QMetaType::QDateTime: return v.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    default: return v.toString();
    }
}

QByteArray readFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void writeFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << path.toStdString();
    f.write(bytes);
}

} // namespace

class HistoryReplay : public OmbrixTest, public ::testing::WithParamInterface<Family> {
protected:
    // The sites, tanks, sensors and lines the recordings name.
    void prepareDatabase()
    {
        ASSERT_TRUE(exec("INSERT INTO [Site Setup] ([Site ID], [Label], [Type], [DispType], [Software Version], [Units], "
                         "[ShiftTime1], [ShiftTime2], [Collect Sensor Test], [Collect Compliance]) VALUES "
                         "(21, 'Replay 21', '3', '0', '16', '1', '06:00', '14:00', -1, -1), "
                         "(22, 'Replay 22', '5', '0', '1', '1', NULL, NULL, -1, -1)"));
        for (int t = 1; t <= 4; ++t)
            ASSERT_TRUE(exec("INSERT INTO [Tank Setup Information] ([Site ID], [Tank Number], [Active Flag], [Capacity]) "
                             "VALUES (21, ?, 2, 12000)", {t}));
        for (int t = 1; t <= 2; ++t)
            ASSERT_TRUE(exec("INSERT INTO [Tank Setup Information] ([Site ID], [Tank Number], [Active Flag]) VALUES (22, ?, 2)", {t}));
        for (auto [number, type] : {std::pair{1, 59}, {5, 28}, {6, 28}, {1, 4}})
            ASSERT_TRUE(exec("INSERT INTO [Sensor Setup Information] ([Site ID], [Sensor Number], [Type], [Label]) "
                             "VALUES (21, ?, ?, ' ')", {number, type}));
        for (auto [number, type] : {std::pair{1, 6}, {2, 21}, {1, 26}})
            ASSERT_TRUE(exec("INSERT INTO [Line Setup Information] ([Site ID], [Line Leak Number], [Type], [Label]) "
                             "VALUES (21, ?, ?, ' ')", {number, type}));
    }

    // Every row of the tables, one line each, columns in table order.
    QByteArray dumpRows(const QStringList &tables)
    {
        QByteArray out;
        for (const QString &table : tables) {
            out += "[" + table.toLatin1() + "]\n";
            QSqlQuery q(OmbrixADODB::MainConnection());
            EXPECT_TRUE(q.exec("SELECT * FROM [" + table + "] ORDER BY rowid")) << table.toStdString();
            while (q.next()) {
                QStringList cols;
                const QSqlRecord rec = q.record();
                for (int i = 0; i < rec.count(); ++i) cols << rec.fieldName(i) + "=" + valueText(q.value(i));
                out += cols.join(QLatin1Char('|')).toLatin1() + "\n";
            }
        }
        return out;
    }

    int runReplay(int site, const QString &file, QString *output)
    {
        QProcess p;
        QStringList environment = env().processEnvironment();
        environment.removeIf([](const QString &v) { return v.startsWith(QLatin1String("LC_")) || v.startsWith(QLatin1String("LANG")); });
        environment << QStringLiteral("LC_ALL=C.UTF-8");
        p.setEnvironment(environment);
        p.start(QStringLiteral(OMBRIX_BINARY_DIR "/bin/ombrix_replay"),
                {QStringLiteral("--site"), QString::number(site), QStringLiteral("--mode"), QStringLiteral("3"), file});
        EXPECT_TRUE(p.waitForFinished(120000));
        *output = QString::fromLatin1(p.readAllStandardOutput() + p.readAllStandardError());
        return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    }
};

TEST_P(HistoryReplay, StoresTheRecordedAnswersAsExpected)
{
    const Family &family = GetParam();
    const QString name = QString::fromLatin1(family.name);
    prepareDatabase();
    OmbrixADODB::CloseConnection();

    QString output;
    const int code = runReplay(family.site, kFixtures + "/" + name + ".bin", &output);
    EXPECT_EQ(code, 0) << output.toStdString();
    EXPECT_FALSE(output.contains(QStringLiteral("rejected"))) << output.toStdString();

    QString error;
    ASSERT_TRUE(OmbrixADODB::OpenConnection(QString(), &error)) << error.toStdString();
    const QByteArray rows = dumpRows(family.tables);
    const QDir captures(env().path(QStringLiteral("txtfiles")));
    const QStringList files = captures.entryList(QDir::Files, QDir::Name);
    const QString expected = kFixtures + "/expected/" + name;

    if (qEnvironmentVariableIntValue("OMBRIX_WRITE_EXPECTED") == 1) {
        QDir(expected).removeRecursively();
        writeFile(expected + "/rows.txt", rows);
        for (const QString &f : files) writeFile(expected + "/" + f, readFile(captures.filePath(f)));
        GTEST_SKIP() << "expected files written to " << expected.toStdString();
    }

    EXPECT_EQ(rows.toStdString(), readFile(expected + "/rows.txt").toStdString());
    QStringList expectedFiles = QDir(expected).entryList(QDir::Files, QDir::Name);
    expectedFiles.removeAll(QStringLiteral("rows.txt"));
    EXPECT_EQ(files, expectedFiles);
    for (const QString &f : files)
        EXPECT_EQ(readFile(captures.filePath(f)).toStdString(), readFile(expected + "/" + f).toStdString()) << f.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Families, HistoryReplay, ::testing::ValuesIn(families()),
                         [](const ::testing::TestParamInfo<Family> &info) { return std::string(info.param.name); });
