#include "SetupFixture.h"
#include "CaptureFiles.h"
#include "ConsoleSetupModel.h"
#include "CustomAlarmLabels.h"
#include "DecodingContext.h"
#include "ReplyTables.h"
#include "SiteSetupRecord.h"
#include "TankSetupArrays.h"
#include "TankSetupRecord.h"
#include "decoders/InventoryDecoders.h"
#include "decoders/LastCommandSent.h"
#include "ombrixdb.h"
#include "parser.h"
#include <QFile>

void ResetReplyRoadState()
{
    parser::resetContext();
    parser::setDecoderObserver({});
    ombrixdb::ResetKeyCaches();
    consoleSetupModel() = ConsoleSetupModel{};
    CurrentSite() = SiteSetupRecord{};
    CustomAlarmLabels() = CustomAlarmLabelTable{};
    TankSetupArrays() = TankSetupArrayTable{};
    TankSetupCapture() = TankSetupCaptureTable{};
    decoders::tank::LiveTankValues() = decoders::tank::LiveTankValueTable{};
    CaptureFiles::LineTestCaptureOwner() = 0;
    CaptureFiles::SensorCaptureOwner() = 0;
    LastCommandSent().clear();
}

void SetupDecoderTest::SetUp()
{
    OmbrixTest::SetUp();
    ResetReplyRoadState();
    ASSERT_TRUE(exec("INSERT INTO [Site Setup] ([Site ID], [Label], [Type], [Connection Type], [Units], [Language]) "
                     "VALUES (21, 'Delta', '1', '1', '1', '1'), (22, 'Echo', '1', '1', '1', '1')"));
    for (int t = 1; t <= 4; ++t)
        ASSERT_TRUE(exec("INSERT INTO [Tank Setup Information] ([Site ID], [Tank Number], [Active Flag]) VALUES (21, ?, 2)", {t}));
    for (int t = 1; t <= 2; ++t)
        ASSERT_TRUE(exec("INSERT INTO [Tank Setup Information] ([Site ID], [Tank Number], [Active Flag]) VALUES (22, ?, 2)", {t}));
    SiteSetupRecord &s = CurrentSite();
    s.SiteID = kSite;
    s.Label = QStringLiteral("Delta");
    s.EquipmentType = QStringLiteral("1");
    s.deriveFromEquipmentType();
    s.ConnectionType = QStringLiteral("1");
    s.Units = QStringLiteral("1");
    s.Language = QStringLiteral("1");
    s.SoftwareVersion = QStringLiteral("16");
}

void SetupDecoderTest::TearDown()
{
    ResetReplyRoadState();
    OmbrixTest::TearDown();
}

bool SetupDecoderTest::dispatch(const QByteArray &reply, qint16 mode, bool display, qint32 site)
{
    return parser::CheckAndDispatch(site, mode, display, reply, ReplyEndStrings{});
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
    return scalar(QStringLiteral("SELECT [%1] FROM [Site Setup] WHERE [Site ID] = ?").arg(column), {site});
}

QVariant SetupDecoderTest::tankColumn(int tank, const QString &column, qint32 site)
{
    return scalar(QStringLiteral("SELECT [%1] FROM [Tank Setup Information] WHERE [Site ID] = ? AND [Tank Number] = ?").arg(column),
                  {site, tank});
}

QStringList SetupDecoderTest::captureLines(const QString &kind, qint32 site)
{
    QFile f(CaptureFiles::FilePath(kind, site));
    if (!f.open(QIODevice::ReadOnly)) return {};
    QStringList lines = QString::fromLatin1(f.readAll()).split(QStringLiteral("\r\n"));
    if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
    return lines;
}
