/*
 * Sets up two sites with tanks and sends test replies down the reply road. computer and m2 build
 * the reply bytes, dispatch runs them and keeps the outcome, and the tests then read the tables
 * and capture files that result. Device rows from addSensor and addLine have to be in place before
 * a reply that refers to them is sent.
 */
#include "HistoryFixture.h"
#include "ReplyRoadState.h"
#include "SiteSetupRecord.h"
#include "ombrixdb.h"

void HistoryDecoderTest::SetUp()
{
    OmbrixTest::SetUp();
    ASSERT_TRUE(exec("INSERT INTO [Site Setup] ([Site ID], [Label]) VALUES (11, 'Alpha'), (12, 'Beta')"));
    for (int t = 1; t <= 4; ++t)
        ASSERT_TRUE(exec("INSERT INTO [Tank Setup Information] ([Site ID], [Tank Number], [Active Flag]) VALUES (11, ?, 2)", {t}));
    for (int t = 1; t <= 2; ++t)
        ASSERT_TRUE(exec("INSERT INTO [Tank Setup Information] ([Site ID], [Tank Number], [Active Flag]) VALUES (12, ?, 2)", {t}));
    SiteSetupRecord &s = CurrentSite();
    s.SiteID = kSite;
    s.Label = QStringLiteral("Alpha");
    s.CollectCompliance = -1;
    s.CollectSensorTest = -1;
    s.Units = QStringLiteral("1");
}

// True means only that the reply passed the check: a history with a damaged record is accepted and
// still stores nothing, so tests must look at the rows too.
bool HistoryDecoderTest::dispatch(const QByteArray &reply, qint16 mode, bool display, qint32 site)
{
    lastOutcome = ReplyRoad::outcome(site, mode, display, reply);
    return lastOutcome.accepted;
}

bool HistoryDecoderTest::computer(const QByteArray &command, const QByteArray &data, qint16 mode, bool display,
                                  qint32 site, const QByteArray &date)
{
    return dispatch(rb::computer(command, data, rb::kETX, date), mode, display, site);
}

bool HistoryDecoderTest::m2(const QByteArray &echo, const QByteArray &data, qint16 mode, bool display, qint32 site)
{
    return dispatch(rb::m2(echo, data), mode, display, site);
}

QStringList HistoryDecoderTest::captureLines(const QString &kind, qint32 site)
{
    return ReplyRoad::captureLines(kind, site);
}

bool HistoryDecoderTest::captureExists(const QString &kind, qint32 site)
{
    return QFile::exists(CaptureFiles::FilePath(kind, site));
}

// The inserts in SetUp give no Tank ID, so it is looked up rather than assumed.
qint64 HistoryDecoderTest::tankId(int tank, qint32 site)
{
    return scalar("SELECT [Tank ID] FROM [Tank Setup Information] WHERE [Site ID] = ? AND [Tank Number] = ?", {site, tank})
        .toLongLong();
}

void HistoryDecoderTest::addSensor(int number, int type, qint32 site)
{
    exec("INSERT INTO [Sensor Setup Information] ([Site ID], [Sensor Number], [Type], [Label]) VALUES (?, ?, ?, ' ')",
         {site, number, type});
    // Keys looked up earlier may be cached, so the caches are emptied after the insert, not
    // before; otherwise a decoder could miss the new row.
    ombrixdb::ResetKeyCaches();
}

void HistoryDecoderTest::addLine(int number, int type, qint32 site)
{
    exec("INSERT INTO [Line Setup Information] ([Site ID], [Line Leak Number], [Type], [Label]) VALUES (?, ?, ?, ' ')",
         {site, number, type});
    ombrixdb::ResetKeyCaches();
}
