// The site manager with the shipped stand-in Corbelctrl (no web application installed): a site
// saved and View Errors show no error box, the stand-in's server lives as long as the site manager;
// a web application that is there but does not answer still gives the boxes. Once with the program
// assembled in this process (its windows driven through their buttons), once with the real ombrix_s.
#include "CompanionPrograms.h"
#include "EmailFixture.h"
#include "SettingsStore.h"
#include "SiteManagerAssembly.h"
#include "SiteManagerController.h"
#include "SiteManagerFakes.h"
#include "StandInControl.h"
#include "VornAlarmService.h"
#include "frmAlarms.h"
#include "frmLaunchStatus.h"
#include "frmProperties.h"
#include "frmSiteSelection.h"
#include <QApplication>
#include <QFile>
#include <QProcess>
#include <QPushButton>
#include <QTcpServer>
#include <QTreeWidget>
#include <csignal>
#include <memory>

using namespace SiteManagerFakes;

namespace {
const QString kDeleteBox = QStringLiteral("Error deleting site from Vorn.");
const QString kAlarmsBox = QStringLiteral("Error checking alarms in Vorn.");

template <class Window> Window *shownWindow()
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *found = qobject_cast<Window *>(w); found && found->isVisible())
            return found;
    return nullptr;
}

bool portFree(quint16 port)
{
    QTcpServer s;
    return s.listen(QHostAddress::LocalHost, port);
}
}

// A fleet of one plain site in the root; the web application's ports from the settings.
class StandInWorld : public EmailTest {
protected:
    void SetUp() override
    {
        EmailTest::SetUp();
        if (IsSkipped())
            return;
        ASSERT_TRUE(exec("INSERT INTO [Site Setup] ([Site ID], [Label], [Type], [DispType], [Site Set Up Collected],"
                         " [Connection Type], [Remove]) VALUES (5, 'Depot', '4', '0', -1, '1', 0)"));
        ASSERT_TRUE(exec("INSERT INTO [Group Data] ([Group ID], [Parent Group ID], [Site ID]) VALUES (2, 2, 5)"));
        httpPort = freePort();
        vorn("HTTPPort", QString::number(httpPort));
        vorn("ListenerPort", QString::number(freePort()));
    }
    static void vorn(const char *key, const QString &value)
    {
        SettingsStore::SaveSetting(SettingsStore::kApp, "Vorn", QLatin1String(key), value);
    }
    bool served() const { return !StandInControl::ask(httpPort, "PING", 1000).isEmpty(); }

    quint16 httpPort = 0;
};

class StandInRoad : public StandInWorld {
protected:
    void SetUp() override
    {
        StandInWorld::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        CompanionPrograms::setWaitStepMillis(20);
        program = std::make_unique<SiteManagerAssembly>();
        program->alarmListener->setNoticePort(freePort());
        program->controller->endProcess = [this](int code) { ended.append(code); };
    }
    void TearDown() override
    {
        if (program && program->controller->state.bVornReady)
            program->controller->Unload();
        program.reset();
        frmLaunchStatus::Unload();
        CompanionPrograms::setWaitStepMillis(1000);
        StandInWorld::TearDown();
    }
    // The window loaded (its start-up runs Corbelctrl Start) and the web application ready.
    void load()
    {
        ASSERT_TRUE(program->window.Load());
        ASSERT_TRUE(waitUntil([&] { return program->controller->state.bVornReady; }, 20000));
        program->window.show();
    }
    // The site selected in the tree, Properties, then Save in the dialog.
    void saveTheSite()
    {
        frmSiteSelection &w = program->window;
        for (int i = 1; QTreeWidgetItem *n = w.nodeItem(i); ++i)
            if (n->data(0, Qt::UserRole).toString() == "S5")
                w.trvSite->setCurrentItem(n);
        ASSERT_EQ(w.trvSite->currentItem()->data(0, Qt::UserRole).toString(), "S5");
        w.cmdProperties->click();
        frmProperties *dlg = shownWindow<frmProperties>();
        ASSERT_NE(dlg, nullptr);
        ASSERT_TRUE(waitUntil([dlg] { return dlg->dialogFilled(); }, 20000));
        dlg->cmdSave->click();
        dlg->cmdClose->click();
        ASSERT_TRUE(waitUntil([&] { return w.isVisible(); }));
    }
    // View Errors: the alarms window of all sites asks the web application, then closes.
    void viewErrors()
    {
        program->window.cmdViewErrors->click();
        frmAlarms *alarms = shownWindow<frmAlarms>();
        ASSERT_NE(alarms, nullptr);
        ASSERT_TRUE(waitUntil([&] { return !alarms->dispenserCheckRunning(); }, 30000));
        alarms->cmdClose->click();
    }
    std::unique_ptr<SiteManagerAssembly> program;
};

TEST_F(StandInRoad, WithTheShippedStandInASaveAndViewErrorsShowNoErrorBox)
{
    load();
    EXPECT_TRUE(served());
    saveTheSite();
    viewErrors();
    EXPECT_FALSE(env().prompts.join("|").contains(kDeleteBox)) << env().prompts.join("|").toStdString();
    EXPECT_FALSE(env().prompts.join("|").contains(kAlarmsBox)) << env().prompts.join("|").toStdString();

    // Closing the site manager (Stop, then HALT) ends the server.
    program->controller->Unload();
    EXPECT_FALSE(served());
    EXPECT_TRUE(portFree(httpPort));
}

// A web application that reports ready but whose servlets do not answer: the boxes as before.
TEST_F(StandInRoad, AWebApplicationThatDoesNotAnswerStillGivesTheBoxes)
{
    const QString corbel = installCorbel(env().base());
    behave(corbel, "Start", {"VornOK"});
    load();
    EXPECT_FALSE(served());
    saveTheSite();
    viewErrors();
    const QString shown = env().prompts.join("|");
    EXPECT_TRUE(shown.contains(kDeleteBox)) << shown.toStdString();
    EXPECT_TRUE(shown.contains(kAlarmsBox)) << shown.toStdString();
}

// The real ombrix_s: the stand-in's server answers while it runs and is gone once it has ended,
// whether it ended in order or was killed.
TEST_F(StandInWorld, TheSiteManagersStandInServerEndsWithIt)
{
    const QString errors = env().path("ombrix_s.err");
    for (const int signal : {SIGTERM, SIGKILL}) {
        SCOPED_TRACE(signal == SIGTERM ? "in order" : "killed");
        QProcess sm;
        sm.setEnvironment(env().processEnvironment());
        sm.setStandardErrorFile(errors);
        sm.start(binary("ombrix_s"), {});
        QByteArray out;
        ASSERT_TRUE(waitUntil([&] {
            out += sm.readAllStandardOutput();
            return out.contains("ombrix_s: running") || sm.state() == QProcess::NotRunning;
        }, 30000));
        ASSERT_TRUE(out.contains("ombrix_s: running")) << out.toStdString();
        EXPECT_TRUE(served());
        ::kill(pid_t(sm.processId()), signal);
        ASSERT_TRUE(sm.waitForFinished(30000));
        if (signal == SIGTERM) {
            EXPECT_EQ(sm.exitCode(), 0);
            EXPECT_FALSE(served()) << "HALT ended it";
        }
        EXPECT_TRUE(waitUntil([&] { return !served() && portFree(httpPort); }, 10000));
    }
    QFile f(errors);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString err = QString::fromUtf8(f.readAll());
    EXPECT_FALSE(err.contains(kDeleteBox) || err.contains(kAlarmsBox)) << err.toStdString();
}
