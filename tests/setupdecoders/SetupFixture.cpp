/*
 * Fills the database with two sites and their tanks, makes the first one the current site in
 * memory, and gives the set-up tests one way to feed in a reply and look at what it left. The
 * computer and m2 helpers only build the full reply and pass it to dispatch, which hands it to
 * ReplyRoad. The base SetUp runs before the inserts.
 */
#include "SetupFixture.h"
#include "ReplyRoadState.h"
#include "SiteSetupRecord.h"

void SetupDecoderTest::SetUp()
{
    OmbrixTest::SetUp();
    ASSERT_TRUE(exec("INSERT INTO [Site Setup] ([Site ID], [Label], [Type], [Connection Type], [Units], [Language]) "
                     "VALUES (21, 'Delta', '1', '1', '1', '1'), (22, 'Echo', '1', '1', '1', '1')"));
    for (int t = 1; t <= 4; ++t)
        ASSERT_TRUE(exec("INSERT INTO [Tank Setup Information] ([Site ID], [Tank Number], [Active Flag]) VALUES (21, ?, 2)", {t}));
    for (int t = 1; t <= 2; ++t)
        ASSERT_TRUE(exec("INSERT INTO [Tank Setup Information] ([Site ID], [Tank Number], [Active Flag]) VALUES (22, ?, 2)", {t}));
    // The in-memory record is filled by hand to agree with the row inserted above; the software
    // version is set only here.
    SiteSetupRecord &s = CurrentSite();
    s.SiteID = kSite;
    s.Label = QStringLiteral("Delta");
    s.EquipmentType = QStringLiteral("1");
    // Called only once EquipmentType holds its value.
    s.deriveFromEquipmentType();
    s.ConnectionType = QStringLiteral("1");
    s.Units = QStringLiteral("1");
    s.Language = QStringLiteral("1");
    s.SoftwareVersion = QStringLiteral("16");
}

bool SetupDecoderTest::dispatch(const QByteArray &reply, qint16 mode, bool display, qint32 site)
{
    return ReplyRoad::dispatch(site, mode, display, reply);
}

bool SetupDecoderTest::computer(const QByteArray &command, const QByteArray &data, qint16 mode, bool display)
{
    return dispatch(rb::computer(command, data), mode, display);
}

bool SetupDecoderTest::m2(const QByteArray &echo, const QByteArray &data, qint16 mode, bool display)
{
    return dispatch(rb::m2(echo, data), mode, display);
}

QVariant SetupDecoderTest::siteColumn(const QString &column, qint32 site)
{
    // A column name cannot be a bound parameter, so it is put into the text; the site number is
    // bound.
    return scalar(QStringLiteral("SELECT [%1] FROM [Site Setup] WHERE [Site ID] = ?").arg(column), {site});
}

QVariant SetupDecoderTest::tankColumn(int tank, const QString &column, qint32 site)
{
    return scalar(QStringLiteral("SELECT [%1] FROM [Tank Setup Information] WHERE [Site ID] = ? AND [Tank Number] = ?").arg(column),
                  {site, tank});
}

QStringList SetupDecoderTest::captureLines(const QString &kind, qint32 site)
{
    return ReplyRoad::captureLines(kind, site);
}
