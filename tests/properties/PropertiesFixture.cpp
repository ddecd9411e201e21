/*
 * Builds the state that the property dialog tests share: site, tank and schedule rows written
 * straight to the database, then a dialog opened on one of those sites. Rows have to be stored
 * before open is called, because the dialog reads its site while it fills. The opener doubles as
 * the prompts object, so a test can script the dialog's questions to its owner and count its
 * calls.
 */
#include "PropertiesFixture.h"
#include "KelmoState.h"
#include "SiteState.h"
#include <QDir>
#include <QFile>
#include <QTest>

void PropertiesTest::SetUp()
{
    OmbrixTest::SetUp();
    ASSERT_TRUE(dir.isValid());
    modKelmo::vars().LocalIPText = QStringLiteral("127.0.0.1");
}

void PropertiesTest::TearDown()
{
    // The dialog goes first, while the simulator and the base fixture's set-up still exist.
    dlg.reset();
    vorn.reset();
    OmbrixTest::TearDown();
}

void PropertiesTest::resetProgramState()
{
    site::ResetState();
    modKelmo::resetState();
}

void PropertiesTest::addSite(int id, const QString &label, const QString &assignments, const QVariantList &params)
{
    ASSERT_TRUE(exec(QStringLiteral("INSERT INTO [Site Setup] ([Site ID], [Label]) VALUES (?, ?)"), {id, label}));
    if (assignments.isEmpty()) return;
    // Placeholders bind by position: those in the assignments come before the one in WHERE, so the
    // id goes last.
    QVariantList p = params;
    p << id;
    ASSERT_TRUE(exec(QStringLiteral("UPDATE [Site Setup] SET ") + assignments + QStringLiteral(" WHERE [Site ID] = ?"), p));
}

void PropertiesTest::addTanks(int site, int count)
{
    // Tank 1 gets the fill 0x00FF01, tank 2 0x00FF02 and so on, so a test can tell rows apart.
    // Tank 2 alone has graphics style 1.
    for (int n = 1; n <= count; ++n)
        ASSERT_TRUE(exec(QStringLiteral("INSERT INTO [Tank Setup Information] ([Site ID], [Tank Number], [Active Flag], [Label], "
                                        "[Color - Fill], [Graphics Style]) VALUES (?, ?, 2, ?, ?, ?)"),
                         {site, n, QStringLiteral("Tank %1").arg(n), 0x00FF00 + n, n == 2 ? 1 : 2}));
}

frmProperties &PropertiesTest::open(int siteId, bool connected)
{
    opener.connected = connected;
    dlg = std::make_unique<frmProperties>(opener, &opener);
    dlg->nCurrentSiteId = siteId;
    dlg->show();
    EXPECT_TRUE(QTest::qWaitFor([this] { return dlg->dialogFilled(); }, 20000));
    return *dlg;
}

void PropertiesTest::startVorn(const QStringList &behaviour)
{
    vorn = std::make_unique<VornSimProcess>();
    QString error;
    ASSERT_TRUE(vorn->start(dir.path(), behaviour, &error)) << error.toStdString();
}

QString PropertiesTest::errorLog(const QString &name) const
{
    QFile f(QDir(qEnvironmentVariable("OMBRIX_HOME")).filePath(QStringLiteral("log/") + name + QStringLiteral("_log.txt")));
    return f.open(QIODevice::ReadOnly) ? QString::fromLatin1(f.readAll()) : QString();
}

qint64 PropertiesTest::addSchedule(int typeId, const QString &label, const Schedule &row)
{
    EXPECT_TRUE(exec(QStringLiteral("INSERT INTO [Collection-Type Setup Information] ([Collection Type Id], [Label], [Storage Type],"
                                    " [Retries], [Data Type], [Period], [Time-of-Day], [Day-of-Week], [Minutes Past Hour], [Day-of-Month])"
                                    " VALUES (?, ?, '1', 3, ?, ?, ?, ?, ?, ?)"),
                     {typeId, label, row.dataType, row.period, row.timeOfDay, row.dayOfWeek, row.minutesPast, row.dayOfMonth}));
    return scalar(QStringLiteral("SELECT MAX([ID]) FROM [Collection-Type Setup Information]")).toLongLong();
}

void PropertiesTest::chooseType(const QString &label)
{
    auto *type = control<QComboBox>(QStringLiteral("cmbType"));
    const int at = type->findText(label);
    // Row 0 stands for no collection type and findText gives -1 for no match, so both fail here.
    ASSERT_GE(at, 1) << label.toStdString();
    type->setCurrentIndex(at);
}
