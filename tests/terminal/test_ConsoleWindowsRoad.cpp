// The front panel, the raw terminal and the custom command editor opened from the site window
// and driven through their controls, against the console simulator.
#include "ConsoleFixtures.h"
#include "ConsoleWindowsFactory.h"
#include "FrontPanelFrames.h"
#include "NativeLinks.h"
#include "ReplyBuilder.h"
#include "SettingsStore.h"
#include "StringTable.h"
#include "TerminalRoadFixture.h"
#include "TerminalWindows.h"
#include "frmConsole.h"
#include "frmCustomCommands.h"
#include "frmTankGraphics.h"
#include "frmTerminal.h"
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPrinter>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QToolButton>

namespace rb = ReplyBuilder;

class ConsoleWindowsRoad : public TerminalRoadTest {
protected:
    void open()
    {
        window.reset();
        windows = std::make_unique<TerminalWindows>();
        part = windows->add(std::make_unique<ConsoleWindowsFactory>());
        window = std::make_unique<frmTankGraphics>(*windows, NativeLinks::factory());
        windows->setSiteWindow(window.get());
        window->setPauseFunction([](int) {});
        ASSERT_TRUE(window->Form_Load({"17"}));
        window->tmrOneSecond.stop();
        window->tmrOneSecAlwaysOn.stop();
        RequestEngineState &s = window->logic().engine().state();
        ASSERT_TRUE(tickUntil([&] { return s.bSetupCollectionDone && !s.bRequestInProcess; }, 200))
            << recorded().join(' ').toStdString();
    }
    bool idle()
    {
        RequestEngine &e = window->logic().engine();
        return waitFor([&] { return !e.state().bRequestInProcess && e.queue().isEmpty(); }, 10000);
    }
    bool tickUntil(const std::function<bool()> &condition, int maxTicks)
    {
        RequestEngineState &s = window->logic().engine().state();
        for (int i = 0; i < maxTicks && !condition(); ++i) {
            window->logic().tick();
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
            waitFor([&] { return !s.bRequestInProcess && s.LinkState != LinkNone; }, 2000);
        }
        return condition();
    }
    // The commands the console received since `from` (a command sent again after an unknown-command
    // answer counted once).
    QStringList since(int from) const
    {
        QStringList out;
        for (const QString &c : recorded().mid(from))
            if (out.isEmpty() || out.last() != c || c.startsWith("0@")) out << c;
        return out;
    }
    // A site of console type 0 opened, then its raw terminal from the site window's button (its
    // timer stopped); null when the terminal did not open.
    frmTerminal *openTerminal()
    {
        startSite("1", 0);
        if (!exec("UPDATE [Site Setup] SET [Type] = '0', [Software Version] = '16'")) return nullptr;
        open();
        if (!window || !idle()) return nullptr;
        window->cmdTerminal->click();
        frmTerminal *term = part->terminal();
        if (term) term->tmrOneSecond.stop();
        return term;
    }
    void TearDown() override
    {
        window.reset();
        windows.reset();
        TerminalRoadTest::TearDown();
    }

    std::unique_ptr<TerminalWindows> windows;
    ConsoleWindowsFactory *part = nullptr;
    std::unique_ptr<frmTankGraphics> window;
};

// The simulator's display frame with the cursor mark, the lamps in turn, a double click on 5 and
// the close batch, over the pseudo-terminal and TCP; the panel cannot be moved.
TEST_F(ConsoleWindowsRoad, FrontPanelWorksTheConsole)
{
    for (const QString connection : {"1", "3"}) {
        SCOPED_TRACE(connection.toStdString());
        exec("DELETE FROM [Site Setup]");
        exec("DELETE FROM [Tank Setup Information]");
        ASSERT_TRUE(ConsoleFixtures::writeReply(fixtures.path(), "0@3",
                                                frontPanelFrame("TANK 1 & 2", "1234 GAL", "01", "00", "AAAAAAAA", "CCCCCCCC")));
        startSite(connection);
        open();
        ASSERT_TRUE(idle());
        window->cmdConsole->click();
        frmConsole *panel = part->frontPanel();
        ASSERT_NE(panel, nullptr);
        ASSERT_TRUE(panel->isVisible());
        panel->tmrOneSecond.stop();
        // The panel stands at the site window's left and top, and a move puts it back there.
        EXPECT_EQ(panel->pos(), window->pos());
        panel->move(window->pos() + QPoint(40, 30));
        EXPECT_TRUE(waitFor([&] { return panel->pos() == window->pos(); }, 2000)) << panel->pos().x();
        EXPECT_TRUE(part->isOpen(int(EngineWindow::FrontPanel)));
        EXPECT_EQ(panel->lblLine1->text(), LoadResString(4691));
        EXPECT_EQ(frmConsole::pictureOf(panel->picPowerLED), 2);
        EXPECT_EQ(frmConsole::pictureOf(panel->keys.value("pic5")), 33);
        // The poll queued while loading went nowhere.
        ASSERT_TRUE(idle());
        const int before = int(recorded().size());
        EXPECT_FALSE(recorded().contains("0@3"));

        panel->tmrOneSecond_Timer();
        ASSERT_TRUE(idle());
        EXPECT_EQ(since(before), QStringList({"0@3"}));
        EXPECT_EQ(panel->lblLine1->text(), " TANK 1 & 2" + QString(14, ' '));
        EXPECT_EQ(panel->lblLine2->text(), " 1234 GAL" + QString(16, ' '));
        QList<int> alarm, warning;
        QString marked;
        for (int i = 0; i < 4; ++i) {
            panel->tmrOneSecond_Timer();
            marked = panel->lblLine2->text();
            ASSERT_TRUE(idle());
            alarm << frmConsole::pictureOf(panel->picAlarmLED);
            warning << frmConsole::pictureOf(panel->picWarningLED);
        }
        EXPECT_EQ(alarm, QList<int>({4, 1, 4, 1}));
        EXPECT_EQ(warning, QList<int>({1, 3, 1, 3}));
        EXPECT_EQ(marked, QLatin1Char(' ') + QChar(127) + QString("234 GAL").leftJustified(23));

        // The comm-alarm banner flashes red and white while the flag is set (data arriving clears it).
        RequestEngineState &engineState = window->logic().engine().state();
        QList<QColor> colours;
        for (int i = 0; i < 2; ++i) {
            engineState.bCommAlarm = true;
            panel->tmrOneSecond_Timer();
            EXPECT_TRUE(panel->lblCommAlarm->isVisible());
            colours << panel->lblCommAlarm->palette().color(QPalette::WindowText);
            ASSERT_TRUE(idle());
        }
        EXPECT_TRUE(colours.contains(QColor(Qt::red)) && colours.contains(QColor(Qt::white)));
        EXPECT_FALSE(engineState.bCommAlarm);
        panel->tmrOneSecond_Timer();
        EXPECT_FALSE(panel->lblCommAlarm->isVisible());
        ASSERT_TRUE(idle());

        const int keysFrom = int(recorded().size());
        // A double click as the platform delivers it: a click, then a press followed by the double click.
        QLabel *five = panel->keys.value("pic5");
        QTest::mouseClick(five, Qt::LeftButton);
        QTest::mousePress(five, Qt::LeftButton);
        QTest::mouseDClick(five, Qt::LeftButton);
        EXPECT_EQ(frmConsole::pictureOf(five), 34);
        QTest::mouseRelease(five, Qt::LeftButton);
        ASSERT_TRUE(idle());
        EXPECT_EQ(since(keysFrom), QStringList({"0@153", "0@3", "0@153", "0@3"}));
        EXPECT_EQ(frmConsole::pictureOf(panel->keys.value("pic5")), 33);

        // A silent console: the polls are pruned from the third entry on, key codes never.
        silence("0@3");
        const qsizetype polls = recorded().count("0@3");
        const QStringList &queue = window->logic().engine().queue().entries();
        for (int i = 0; i < 5; ++i) panel->tmrOneSecond_Timer();
        EXPECT_EQ(queue, QStringList({"B0@3", "B0@3", "B0@3"}));
        QTest::mouseClick(panel->keys.value("pic1"), Qt::LeftButton);
        panel->tmrOneSecond_Timer();
        EXPECT_EQ(queue, QStringList({"B0@3", "B0@3", "B0@149", "B0@3"}));
        ASSERT_TRUE(waitFor([&] { return recorded().count("0@3") == polls + 1; }, 5000));

        // Closing in the middle of a poll: ESC, the panel's entries dropped, the close batch.
        ASSERT_TRUE(ConsoleFixtures::writeBehaviour(fixtures.path(), "0@3", ""));
        const int closeFrom = int(recorded().size());
        panel->cmdClose->click();
        EXPECT_FALSE(part->isOpen(int(EngineWindow::FrontPanel)));
        EXPECT_FALSE(window->logic().state().bChildWindowUp());
        ASSERT_TRUE(idle());
        EXPECT_EQ(since(closeFrom), QStringList({"<ESC>", "i50301", "i50302", "i50303", "i50304", "i51700"}));
        window.reset();
        console.reset();
    }
}

// A type "0" console of version "16": its labels, a typed command listed line by line, the list
// copied and printed, and two custom commands made in the editor and sent by their button.
TEST_F(ConsoleWindowsRoad, TerminalSendsTypedPickedAndCustomCommands)
{
    ASSERT_TRUE(ConsoleFixtures::writeReply(
        fixtures.path(), "I20100", rb::display("I20100", {"INVENTORY REPORT", "TANK 1   1000 GAL", "TANK 2   2000 GAL"})));
    ASSERT_TRUE(ConsoleFixtures::writeReply(fixtures.path(), "I10100", rb::display("I10100", {"STATUS NORMAL"})));
    frmTerminal *term = openTerminal();
    ASSERT_NE(term, nullptr);
    ASSERT_TRUE(term->isVisible());
    QStringList labels;
    for (int i = 0; i < term->cmbCommand->count(); ++i) labels << term->cmbCommand->itemText(i);
    EXPECT_EQ(labels, QStringList({LoadResString(752), LoadResString(3304), LoadResString(761)}));
    EXPECT_EQ(term->txtCommand->text(), "I11100&&I11200");
    // A pick from the list: the entry becomes current, then the pick list's Click.
    const auto pick = [term](int index) {
        term->cmbCommand->setCurrentIndex(index);
        emit term->cmbCommand->activated(index);
    };
    pick(2);
    EXPECT_EQ(term->txtCommand->text(), "I50301&&I50302&&I50303&&I50304&&I51700&&I50F00&&I10200");

    // Typed and sent with Enter as requester 2; the reply lines fill the list.
    term->txtCommand->selectAll();
    QTest::keyClick(term->txtCommand, Qt::Key_Delete);
    EXPECT_FALSE(term->cmdSend->isEnabled());
    QTest::keyClick(term->txtCommand, Qt::Key_Return); // empty: nothing queued
    EXPECT_TRUE(window->logic().engine().queue().isEmpty());
    QTest::keyClicks(term->txtCommand, "I20100");
    pick(1); // the first pick after typing keeps the typed text
    EXPECT_EQ(term->txtCommand->text(), "I20100");
    const int sentFrom = int(recorded().size());
    QTest::keyClick(term->txtCommand, Qt::Key_Return);
    ASSERT_TRUE(waitFor([&] { return term->lstTerminal->findItems("TANK 2   2000 GAL", Qt::MatchExactly).size() == 1; }, 10000));
    EXPECT_EQ(since(sentFrom), QStringList({"I20100"}));
    EXPECT_EQ(term->lstTerminal->findItems("INVENTORY REPORT", Qt::MatchExactly).size(), 1);
    ASSERT_TRUE(idle());

    // Ctrl+A, Ctrl+C: every line, each ended by CR LF.
    QStringList lines;
    for (int i = 0; i < term->lstTerminal->count(); ++i) lines << term->lstTerminal->item(i)->text();
    QTest::keyClick(term->lstTerminal, Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(term->lstTerminal->selectedItems().size(), lines.size());
    QTest::keyClick(term->lstTerminal, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), lines.join("\r\n") + "\r\n");

    // Printing: no printer is string 4750; a PDF printer gets the list.
    term->printer = [] { return std::unique_ptr<QPrinter>(); };
    env().prompts.clear();
    term->cmdPrint->click();
    EXPECT_EQ(env().prompts, QStringList({LoadResString(4750)}));
    const QString pdf = fixtures.filePath("terminal.pdf");
    term->printer = [pdf] {
        auto p = std::make_unique<QPrinter>();
        p->setOutputFormat(QPrinter::PdfFormat);
        p->setOutputFileName(pdf);
        return p;
    };
    term->cmdPrint->click();
    QFile printed(pdf);
    ASSERT_TRUE(printed.open(QIODevice::ReadOnly));
    EXPECT_TRUE(printed.read(4) == "%PDF");

    // Two custom commands saved into the empty table: DataType 101 and 102, buttons and entries.
    term->cmdSetupCustomCommands->click();
    frmCustomCommands *editor = term->customCommandEditor();
    ASSERT_NE(editor, nullptr);
    ASSERT_TRUE(editor->isVisible());
    auto type = [&](int row, int column, const QString &text) {
        editor->grdCommands->setCurrentCell(row, column);
        QTest::keyClicks(editor->txtCommand, text);
    };
    type(0, 1, "Tanks");
    type(0, 2, "I20100");
    type(1, 1, "Status");
    type(1, 2, "I10100");
    editor->cmdSave->click();
    EXPECT_EQ(scalar("SELECT group_concat(Command_Name || ':' || DataType, ' ') FROM CustomCommands").toString(),
              "Tanks:101 Status:102");
    editor->cmdClose->click();
    term->activateWindow();
    ASSERT_TRUE(waitFor([&] { return term->cmbCommand->count() == 5; }, 5000));
    EXPECT_EQ(term->cmbCommand->itemText(3), "Tanks");
    EXPECT_EQ(term->cmbCommand->itemText(4), "Status");
    term->chkShowCommandButtons->click();
    EXPECT_EQ(SettingsStore::GetSetting(SettingsStore::kApp, "System", "ShowCustomCommands"), "True");
    ASSERT_GE(term->cmdCustCommand.size(), 2);
    EXPECT_TRUE(term->cmdCustCommand[0]->isVisible());
    EXPECT_EQ(term->cmdCustCommand[1]->text(), "Status");
    EXPECT_TRUE(term->cmdUp->isVisible());
    EXPECT_FALSE(term->cmdDown->isVisible());
    const int customFrom = int(recorded().size());
    term->cmdCustCommand[1]->click();
    ASSERT_TRUE(idle());
    EXPECT_EQ(since(customFrom), QStringList({"I10100"}));
    EXPECT_EQ(term->cmbCommand->currentText(), "Status");
    EXPECT_EQ(term->lstTerminal->findItems("STATUS NORMAL", Qt::MatchExactly).size(), 1);

    // Closing while its command is in process: ESC, the rest of its queue dropped, then the
    // re-read of the header lines and units as requester 4.
    silence("I20100");
    term->txtCommand->setText("I20100&&I20100");
    const int closeFrom = int(recorded().size());
    term->cmdSend->click();
    ASSERT_TRUE(waitFor([&] { return recorded().size() > closeFrom; }, 5000));
    term->cmdClose->click();
    EXPECT_FALSE(part->isOpen(int(EngineWindow::Terminal)));
    ASSERT_TRUE(idle());
    EXPECT_EQ(since(closeFrom), QStringList({"I20100", "<ESC>", "i50301", "i50302", "i50303", "i50304", "i51700"}));
}

// After another window had the focus, the command line holds the commands of the pick that the
// list still shows; a typed command stays as typed.
TEST_F(ConsoleWindowsRoad, TheCommandLineFollowsThePickAcrossActivations)
{
    frmTerminal *term = openTerminal();
    ASSERT_NE(term, nullptr);
    const QString first = term->txtCommand->text();
    term->cmbCommand->setCurrentIndex(2);
    emit term->cmbCommand->activated(2);
    const QString picked = term->txtCommand->text();
    ASSERT_NE(picked, first);
    term->cmdSend->setFocus(); // the focus off the pick list, whose focus looks the pick up again
    const auto awayAndBack = [term] {
        QWidget other;
        other.show();
        other.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
        term->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(term));
    };
    awayAndBack();
    EXPECT_EQ(term->cmbCommand->currentText(), LoadResString(761));
    EXPECT_EQ(term->txtCommand->text(), picked);
    term->txtCommand->setFocus();
    term->txtCommand->selectAll();
    QTest::keyClicks(term->txtCommand, "I20100");
    awayAndBack();
    EXPECT_EQ(term->txtCommand->text(), "I20100");
}
