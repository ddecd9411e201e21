// The reset of the reply road's top layer puts the program-wide state of every layer below it back
// at its start values, as a program does when it switches to another site.
#include "CaptureFiles.h"
#include "Clock.h"
#include "ConsoleSetupModel.h"
#include "CustomAlarmLabels.h"
#include "DecodingContext.h"
#include "FollowUpRequests.h"
#include "OmbrixFixture.h"
#include "RepliesState.h"
#include "ReplyTables.h"
#include "SiteSEtupADOR.h"
#include "SiteSetupRecord.h"
#include "TankSetupArrays.h"
#include "TankSetupRecord.h"
#include "decoders/InventoryDecoders.h"
#include "decoders/LastCommandSent.h"
#include "modModelessMsgBox.h"
#include "ombrixdb.h"
#include "parser.h"

class ResetState : public OmbrixTest {
protected:
    void resetProgramState() override { replies::ResetState(); }
};

TEST_F(ResetState, TheTopResetPutsEveryLayerBackAtItsStartValues)
{
    exec("INSERT INTO [Site Setup] ([Site ID], [Label]) VALUES (5, 'Five')");
    exec("INSERT INTO [Tank Setup Information] ([Site ID], [Tank Number], [Active Flag]) VALUES (5, 1, 2)");
    // Foundation: the clock override and the message-box answers.
    Clock::set(QDateTime(QDate(2004, 3, 5), QTime(14, 20)));
    // Records: context, key caches, hose and reading tables, tank set-up capture.
    parser::context().ParseSiteID = 5;
    parser::context().bNotJqxConsole = true;
    ombrixdb::GetTankID(5, 1);
    HoseLabelList()[1].HoseLabelID = 3;
    HoseList()[2].HoseID = 4;
    MassDensityReadings().Mass[1] = 900;
    TankSetupCapture()[0].Label = QStringLiteral("Diesel");
    // Site: the current site, its labels and arrays, the character set, the collected flag.
    CurrentSite().SiteID = 5;
    CustomAlarmLabels()[1].Text = QStringLiteral("Sump");
    TankSetupArrays().TankColorFill[1] = 7;
    SiteCharset() = 11;
    SiteSEtupADOR::bSiteSetUpCollected() = true;
    // Storage: capture owners and follow-up gates.
    CaptureFiles::LineTestCaptureOwner() = 2;
    CaptureFiles::SensorCaptureOwner() = 3;
    dbutil::TwoWireFollowUpQueued() = dbutil::ThreeWireFollowUpQueued() = dbutil::ZorvFollowUpQueued() = true;
    // Replies: the console model, live values, the last command, the observer.
    consoleSetupModel().liveTanks.M2ActiveTankCount = 4;
    decoders::tank::LiveTankValues().Volume[1] = 1234;
    LastCommandSent() = QStringLiteral("i20100");
    parser::setDecoderObserver([](const parser::DecoderCall &) { return false; });

    replies::ResetState();

    EXPECT_FALSE(Clock::isFrozen());
    EXPECT_FALSE(modModelessMsgBox::handler());
    EXPECT_EQ(parser::context().ParseSiteID, 0);
    EXPECT_FALSE(parser::context().bNotJqxConsole);
    EXPECT_EQ(ombrixdb::CacheSiteID(ombrixdb::KeyCache::Tank), 0);
    EXPECT_EQ(HoseLabelList()[1].HoseLabelID, 0);
    EXPECT_EQ(HoseList()[2].HoseID, 0);
    EXPECT_EQ(MassDensityReadings().Mass[1], 0);
    EXPECT_EQ(TankSetupCapture()[0].Label, "");
    EXPECT_EQ(CurrentSite().SiteID, 0);
    EXPECT_EQ(CustomAlarmLabels()[1].Text, "");
    EXPECT_EQ(TankSetupArrays().TankColorFill[1], 0);
    EXPECT_EQ(SiteCharset(), 0);
    EXPECT_FALSE(SiteSEtupADOR::bSiteSetUpCollected());
    EXPECT_EQ(CaptureFiles::LineTestCaptureOwner(), 0);
    EXPECT_EQ(CaptureFiles::SensorCaptureOwner(), 0);
    EXPECT_FALSE(dbutil::TwoWireFollowUpQueued() || dbutil::ThreeWireFollowUpQueued() || dbutil::ZorvFollowUpQueued());
    EXPECT_EQ(consoleSetupModel().liveTanks.M2ActiveTankCount, 0);
    EXPECT_EQ(decoders::tank::LiveTankValues().Volume[1], 0);
    EXPECT_EQ(LastCommandSent(), "");
    // The observer is gone: a routed reply reaches its decoder again.
    int seen = 0;
    parser::setDecoderObserver([&](const parser::DecoderCall &) { ++seen; return false; });
    replies::ResetState();
    parser::ParseResponse(5, 0, true, "\x01i20100" "0512311430" "&&" "FFFF\x03");
    EXPECT_EQ(seen, 0);
    resetMidTest(); // the test's own hooks back for the rest of the test
}
