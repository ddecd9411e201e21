/*
 * Plays a setup session between the site window and a simulated console. startConsole puts up the
 * site and the console, reply adds further answers, and openSiteWindow loads the window, so
 * answers that the set-up collection reads have to be written before it. From then on a timer
 * deals with the modal windows while the test steers the menus through openMenus, shown and press.
 */
#include "SetupRoadFixture.h"
#include "ConsoleFixtures.h"
#include "JQXInfoProgress.h"
#include "NativeLinks.h"
#include "ReplyBuilder.h"
#include "SetupMenusPart.h"
#include "SetupWindow.h"
#include "frmResults.h"
#include "frmTankGraphics.h"
#include <QApplication>
#include <QListWidget>
#include <QPushButton>

namespace rb = ReplyBuilder;

void SetupRoadTest::TearDown()
{
    modalWatch.stop();
    window.reset();
    TerminalRoadTest::TearDown();
}

void SetupRoadTest::startConsole(const QString &type, int tanks)
{
    startSite(QStringLiteral("3"), tanks);
    // startSite has just inserted the row with type '1'; the wanted type goes in here, before a
    // window loads the site.
    ASSERT_TRUE(exec("UPDATE [Site Setup] SET [Type] = ? WHERE [Site ID] = ?", {type, kSite}));
    const QByteArray number = type == "C" ? "349792" : type == "D" ? "349820" : "349783";
    reply("i90200", "SOFTWARE# " + number + "-100-A  " + "CREATED - 21.10.03.11.52");
}

void SetupRoadTest::reply(const QByteArray &command, const QByteArray &data)
{
    ASSERT_TRUE(ConsoleFixtures::writeReply(fixtures.path(), command, rb::computer(command, data)));
}

void SetupRoadTest::openSiteWindow()
{
    setup = windows.add(std::make_unique<SetupMenusPart>());
    window = std::make_unique<frmTankGraphics>(windows, NativeLinks::factory());
    windows.setSiteWindow(window.get());
    window->setPauseFunction([this](int ms) { pauses << ms; });
    loadCollected(*window);
    // A failed ASSERT in loadCollected ends that function alone, so the failure is checked here
    // before the watch starts.
    if (HasFatalFailure()) return;
    modalWatch.setInterval(10);
    // A modal window blocks the click that opened it, but its own event loop still runs timers, so
    // this handler can read and close it. The lines are copied before OK is clicked.
    QObject::connect(&modalWatch, &QTimer::timeout, [this] {
        for (QWidget *w : QApplication::topLevelWidgets()) {
            if (!w->isVisible()) continue;
            if (auto *r = qobject_cast<frmResults *>(w)) {
                QStringList lines;
                for (int i = 0; i < r->lstResults->count(); ++i) lines << r->lstResults->item(i)->text();
                results << lines;
                r->cmdOK->click();
            } else if (auto *p = qobject_cast<frmLoadingJQXInfo *>(w); p && closeReadWhen && closeReadWhen()) {
                p->close();
            }
        }
    });
    modalWatch.start();
}

void SetupRoadTest::restartSite()
{
    // The window goes first, while its console, its rows and the windows object it was built on
    // still exist.
    window.reset();
    console.reset();
    exec("DELETE FROM [Site Setup]");
    exec("DELETE FROM [Tank Setup Information]");
    windows = TerminalWindows();
    env().prompts.clear();
}

SetupWindow *SetupRoadTest::openMenus()
{
    window->cmdConsole->click();
    return shown();
}

int SetupRoadTest::shownSetupWindows() const
{
    int n = 0;
    for (QWidget *w : QApplication::topLevelWidgets()) n += qobject_cast<SetupWindow *>(w) && w->isVisible();
    return n;
}

SetupWindow *SetupRoadTest::shown() const
{
    SetupWindow *found = nullptr;
    for (QWidget *w : QApplication::topLevelWidgets()) {
        auto *s = qobject_cast<SetupWindow *>(w);
        if (!s || !s->isVisible()) continue;
        if (found) return nullptr;
        found = s;
    }
    return found;
}

void SetupRoadTest::press(const QString &control)
{
    SetupWindow *w = shown();
    ASSERT_TRUE(w) << "no single setup window shown";
    auto *b = w->findChild<QPushButton *>(control);
    ASSERT_TRUE(b) << control.toStdString();
    b->click();
}
