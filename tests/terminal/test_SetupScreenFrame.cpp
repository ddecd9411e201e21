// The setup screen frame, through a small editing screen on the system menu's ALARM RELAY
// button, against the console simulator.
#include "ConsoleFixtures.h"
#include "ConsoleSetupModel.h"
#include "ReplyBuilder.h"
#include "SetupContext.h"
#include "SetupMenuTables.h"
#include "SetupMenusPart.h"
#include "SetupRoadFixture.h"
#include "SetupScreen.h"
#include "StringTable.h"
#include "frmTankGraphics.h"
#include <QLineEdit>
#include <QPushButton>

namespace {
// The relay number as text; SAVE sends "S55C00" with it and reads "i55C00" back.
class RelayScreen : public SetupScreen {
public:
    explicit RelayScreen(SetupContext &c) : SetupScreen(c, 4853, "frmSetUpAlarmRelay")
    {
        txtRelay = new QLineEdit(panel());
        txtRelay->setObjectName("txtRelay");
        watchChanges(txtRelay);
    }
    QLineEdit *txtRelay = nullptr;

protected:
    void FillScreen() override { txtRelay->setText(QString::number(m_context.model().jqxm1.AlarmRelay)); }
    void BuildSaveBatch(QStringList &set, QStringList &readBack) override
    {
        m_context.model().jqxm1.AlarmRelay = txtRelay->text().toShort();
        set << SetupMenuTables::withPort("S55C00", m_context.model().jqxm1.AlarmRelay);
        readBack << "i55C00";
    }
};
}

class SetupFrameTest : public SetupRoadTest {
protected:
    RelayScreen *openRelay()
    {
        startConsole("3");
        reply("i55C00", "03");
        openSiteWindow();
        setup->screens().add("frmSetUpAlarmRelay", [](SetupContext &c) { return new RelayScreen(c); });
        openMenus();
        press("cmdSystemSetUp");
        const int before = recorded().size();
        press("cmdAlarmRelay");
        EXPECT_EQ(recordedFrom(before), QStringList({"i55C00"}));
        return dynamic_cast<RelayScreen *>(shown());
    }
    int asked(int string) const { return int(const_cast<SetupFrameTest *>(this)->env().prompts.count(StringTable::text(string))); }
};

// Fill, changes flag, CANCEL, SAVE with its read-back, and the close prompt answered No.
TEST_F(SetupFrameTest, SaveWritesThenReadsBackAndTheScreenFillsAgain)
{
    RelayScreen *screen = openRelay();
    ASSERT_TRUE(screen);
    EXPECT_EQ(screen->txtRelay->text(), "3");
    EXPECT_FALSE(screen->bChangesMade);
    EXPECT_EQ(screen->cmdSave->text(), StringTable::text(4863));
    screen->txtRelay->setText("5");
    EXPECT_TRUE(screen->bChangesMade);
    screen->cmdCancel->click();
    EXPECT_EQ(screen->txtRelay->text(), "3");
    EXPECT_FALSE(screen->bChangesMade);

    ASSERT_TRUE(ConsoleFixtures::writeReply(fixtures.path(), "S55C0005", ReplyBuilder::display("S55C0005", {"OK"})));
    reply("i55C00", "05");
    screen->txtRelay->setText("5");
    const int before = recorded().size();
    screen->cmdSave->click();
    EXPECT_EQ(recordedFrom(before), QStringList({"S55C0005", "i55C00"}));
    EXPECT_EQ(asked(4899), 1);
    EXPECT_EQ(shown(), screen);
    EXPECT_EQ(screen->txtRelay->text(), "5");
    EXPECT_FALSE(screen->bChangesMade);

    screen->txtRelay->setText("7");
    env().answer = [](const QString &, int) { return 7; }; // No
    screen->cmdBack->click();
    EXPECT_EQ(asked(849), 1);
    ASSERT_TRUE(shown());
    EXPECT_EQ(shown()->objectName(), "frmMenuSystemSetup");
    EXPECT_EQ(recorded().size(), before + 2);
}

// The close box with changes answered Yes: the save runs before the screen closes.
TEST_F(SetupFrameTest, CloseBoxAnsweredYesSavesFirst)
{
    RelayScreen *screen = openRelay();
    ASSERT_TRUE(screen);
    ASSERT_TRUE(ConsoleFixtures::writeReply(fixtures.path(), "S55C0007", ReplyBuilder::display("S55C0007", {"OK"})));
    screen->txtRelay->setText("7");
    const int before = recorded().size();
    screen->close();
    EXPECT_EQ(asked(849), 1);
    EXPECT_EQ(recordedFrom(before), QStringList({"S55C0007", "i55C00"}));
    ASSERT_TRUE(shown());
    EXPECT_EQ(shown()->objectName(), "frmMenuSystemSetup");
}

// A set command the console answers with its unknown-command reply is no save: the save says it
// failed and every setup window closes back to the site window; the console button opens the
// menus again.
TEST_F(SetupFrameTest, UnknownSetCommandIsReportedAsFailed)
{
    RelayScreen *screen = openRelay();
    ASSERT_TRUE(screen);
    screen->txtRelay->setText("9");
    screen->cmdSave->click();
    EXPECT_EQ(asked(4899), 0);
    EXPECT_EQ(asked(4896), 1);
    EXPECT_EQ(asked(849), 0);
    EXPECT_EQ(shownSetupWindows(), 0);
    EXPECT_TRUE(window->isVisible());
    EXPECT_FALSE(window->logic().state().bChildWindowUp());
    ASSERT_TRUE(openMenus());
    EXPECT_EQ(shown()->objectName(), "frmMenuMainSetup");
}
