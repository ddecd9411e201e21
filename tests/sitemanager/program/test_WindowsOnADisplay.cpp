// The site manager's windows as the program assembles them, on a real X server with a window
// manager and with the real message boxes: the Add Site dialog's boxes answered by a key and by a
// click, the web page window's size and place, one Inbound Connections dialog.
#include "MarkersFixture.h"
#include "RealDisplay.h"
#include "SiteManagerAssembly.h"
#include "SiteManagerController.h"
#include "SiteManagerWindows.h"
#include "SiteTreeCommands.h"
#include "StringTable.h"
#include "WebPageView.h"
#include "frmAddSite.h"
#include "frmBrowser.h"
#include "frmDialIn.h"
#include "frmModelessMsgbox.h"
#include "frmSiteSelection.h"
#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QTreeWidget>
#include <QWindow>

namespace {
QString T(int n) { return StringTable::text(n); }

template <class Window> QList<Window *> shownWindows()
{
    QList<Window *> out;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *found = qobject_cast<Window *>(w); found && found->isVisible())
            out << found;
    return out;
}
}

class WindowsOnADisplay : public MarkersTest {
protected:
    void SetUp() override
    {
        MarkersTest::SetUp();
        if (HasFatalFailure() || IsSkipped()) return;
        REQUIRE_REAL_DISPLAY();
        program = std::make_unique<SiteManagerAssembly>();
        program->controller->RebuildTree();
        program->window.show();
        ASSERT_TRUE(RealDisplay::waitUntil([this] { return RealDisplay::shown(&program->window); }));
    }
    void TearDown() override
    {
        program.reset();
        MarkersTest::TearDown();
    }
    void select(const QString &tag)
    {
        SiteManagerController &c = *program->controller;
        for (int i = 1; i <= c.tree.nodeCount(); ++i)
            if (c.tree.node(i).tag == tag) program->window.trvSite->setCurrentItem(program->window.nodeItem(i));
        ASSERT_NE(program->window.trvSite->currentItem(), nullptr);
    }
    frmSiteSelection &window() { return program->window; }

    std::unique_ptr<SiteManagerAssembly> program;
};

// A name in use: the dialog's box takes Enter, Space or a click through the X server, and the
// dialog goes on; closing it then asks to save, answered No by a click.
TEST_F(WindowsOnADisplay, AddSiteWithANameInUseTakesTheAnswerAndGoesOn)
{
    enum Answer { Enter, Space, Click };
    const struct {
        Answer answer;
        const char *shot;
    } cases[] = {{Enter, "add-site-name-in-use-enter"}, {Space, "add-site-name-in-use-space"}, {Click, "add-site-name-in-use-click"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.shot);
        select("R2");
        QStringList prompts;
        bool wentOn = false, finished = false;
        frmAddSite *dialog = nullptr;
        RealDisplay::when([&] { return (dialog = qobject_cast<frmAddSite *>(QApplication::activeModalWidget())) && RealDisplay::shown(dialog); }, [&] {
            dialog->txtNewName->setText(QStringLiteral("near")); // "Near" is in use; the label compares without case
            dialog->txtNewName->setFocus();
            RealDisplay::answerBox([&](frmModelessMsgbox *box) {
                prompts << box->Prompt;
                if (c.answer == Enter) EXPECT_TRUE(RealDisplay::key(QStringLiteral("Return")));
                if (c.answer == Space) EXPECT_TRUE(RealDisplay::key(QStringLiteral("space")));
                if (c.answer == Click) EXPECT_TRUE(RealDisplay::click(box->Buttons.at(0)));
            }, QString::fromLatin1(c.shot));
            RealDisplay::when([&] { return RealDisplay::shown(dialog, true); }, [&] {
                EXPECT_TRUE(RealDisplay::key(QStringLiteral("Return"))); // Enter in the name box saves
                RealDisplay::when([&] { return prompts.size() == 1 && frmModelessMsgbox::openBoxes().isEmpty(); }, [&] {
                    wentOn = QApplication::activeModalWidget() == dialog && dialog->isEnabled();
                    RealDisplay::answerBox([&](frmModelessMsgbox *box) {
                        prompts << box->Prompt;
                        EXPECT_TRUE(RealDisplay::click(box->Buttons.at(1))); // No
                    }, QStringLiteral("add-site-save-question"));
                    EXPECT_TRUE(RealDisplay::click(dialog->cmdClose));
                });
            });
        });
        QMetaObject::invokeMethod(&window(), [&] {
            EXPECT_TRUE(RealDisplay::click(window().cmdAddSite));
        }, Qt::QueuedConnection);
        RealDisplay::when([&] { return dialog && !dialog->isVisible(); }, [&] { finished = true; }, 60000);
        ASSERT_TRUE(RealDisplay::waitUntil([&] { return finished; }, 70000));
        EXPECT_EQ(prompts, QStringList({T(4674), T(4818)}));
        EXPECT_TRUE(wentOn);
        EXPECT_EQ(count("[Site Setup]", "[Label] = 'near'"), 1); // only the site that was there
    }
}

// Dispensers of the root (no placement) opens maximised; a site's stored placement is the client
// area, and the window with its frame stays on the screen.
TEST_F(WindowsOnADisplay, TheWebPageWindowOpensMaximisedOrAtTheStoredPlacementOnTheScreen)
{
    startVorn({});
    exec("UPDATE [Site Setup] SET [Left] = 585, [Top] = 329, [Width] = 694, [Height] = 566 WHERE [Site ID] = 13");
    exec("UPDATE [Site Setup] SET [Left] = 1000, [Top] = 700, [Width] = 694, [Height] = 566 WHERE [Site ID] = 12");
    program->controller->RebuildTree();
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    const struct {
        const char *tag;
        QRect client; // empty: maximised
        const char *shot;
    } cases[] = {
        {"R2", {}, "web-page-maximised"},
        {"S13", QRect(585, 329, 694, 566), "web-page-stored-placement"},
        {"S12", QRect(QPoint(0, 0), QSize(694, 566)), "web-page-kept-on-screen"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.tag);
        select(QString::fromLatin1(c.tag));
        program->commands->mnuReports->findChild<QAction *>(QStringLiteral("mnuReportsDispensers"))->trigger();
        frmBrowser *browser = shownWindows<frmBrowser>().value(0);
        ASSERT_NE(browser, nullptr);
        EXPECT_FALSE(window().isVisible());
        ASSERT_TRUE(RealDisplay::waitUntil([&] { return RealDisplay::shown(browser); }));
        if (c.client.isEmpty()) {
            ASSERT_TRUE(RealDisplay::waitUntil([&] { return RealDisplay::frame(browser) == screen && browser->isMaximized(); }))
                << "frame " << RealDisplay::frame(browser).width() << "x" << RealDisplay::frame(browser).height();
            EXPECT_TRUE(browser->isMaximized());
        } else if (c.client.topLeft() != QPoint(0, 0)) {
            ASSERT_TRUE(RealDisplay::waitUntil([&] { return RealDisplay::client(browser) == c.client; }))
                << RealDisplay::client(browser).x() << "," << RealDisplay::client(browser).y();
        } else {
            ASSERT_TRUE(RealDisplay::waitUntil([&] {
                return screen.contains(RealDisplay::frame(browser)) && RealDisplay::client(browser).size() == c.client.size()
                    && RealDisplay::frame(browser) != RealDisplay::client(browser);
            })) << RealDisplay::frame(browser).x() << "," << RealDisplay::frame(browser).y();
        }
        EXPECT_TRUE(screen.contains(RealDisplay::frame(browser)));
        // The Close button is on the screen, at the bottom right of the page.
        EXPECT_TRUE(screen.contains(QRect(RealDisplay::client(browser).topLeft() + browser->cmdClose->pos(), browser->cmdClose->size())));
        EXPECT_FALSE(RealDisplay::screenshot(QString::fromLatin1(c.shot)).isEmpty());
        EXPECT_TRUE(RealDisplay::click(browser->cmdClose));
        ASSERT_TRUE(RealDisplay::waitUntil([&] { return window().isVisible() && shownWindows<frmBrowser>().isEmpty(); }));
    }
}

// Settings > Inbound Connections a second time brings the open dialog forward; the dialog has a
// fixed frame: the window manager offers no maximising or resizing.
TEST_F(WindowsOnADisplay, ASecondInboundConnectionsClickBringsTheOpenDialogForward)
{
    window().cmdSettings->setEnabled(true); // as once the program runs
    QMenu *settings = window().cmdSettings->menu();
    QAction *inbound = settings->findChild<QAction *>(QStringLiteral("mnuSettingsInboundConnections"));
    ASSERT_NE(inbound, nullptr);
    // Settings, then Inbound Connections in its menu (which runs its own event loop), clicked
    // through the X server.
    const auto clickInbound = [&](int times) {
        RealDisplay::when([&] { return RealDisplay::shown(settings); },
                          [&] { EXPECT_TRUE(RealDisplay::clickAt(settings, settings->actionGeometry(inbound).center())); });
        ASSERT_TRUE(RealDisplay::click(window().cmdSettings));
        ASSERT_TRUE(RealDisplay::waitUntil([&] {
            return !settings->isVisible() && program->openers->requests.size() == times && !shownWindows<frmDialIn>().isEmpty();
        }))
            << RealDisplay::screenshot("inbound-connections-not-opened").toStdString();
    };
    clickInbound(1);
    ASSERT_EQ(shownWindows<frmDialIn>().size(), 1);
    frmDialIn *dialog = shownWindows<frmDialIn>().first();
    ASSERT_TRUE(RealDisplay::waitUntil([&] { return RealDisplay::shown(dialog, true); }));
    const QStringList actions = RealDisplay::allowedActions(dialog);
    EXPECT_FALSE(actions.contains("MAXIMIZE_HORZ") || actions.contains("MAXIMIZE_VERT")) << actions.join(' ').toStdString();
    EXPECT_FALSE(actions.contains("RESIZE")) << actions.join(' ').toStdString();

    // Another window over the dialog takes the focus; then the menu command again.
    QWidget other;
    other.setWindowTitle(QStringLiteral("Another window"));
    other.setGeometry(RealDisplay::frame(dialog).adjusted(-20, -20, 20, 20));
    other.show();
    ASSERT_TRUE(RealDisplay::waitUntil([&] { return RealDisplay::shown(&other); }));
    ASSERT_TRUE(RealDisplay::click(&other));
    ASSERT_TRUE(RealDisplay::waitUntil([&] { return RealDisplay::shown(&other, true); }));
    clickInbound(2);
    EXPECT_EQ(shownWindows<frmDialIn>(), QList<frmDialIn *>{dialog});
    EXPECT_TRUE(RealDisplay::waitUntil([&] { return RealDisplay::shown(dialog, true); }));
    EXPECT_FALSE(RealDisplay::screenshot(QStringLiteral("inbound-connections-once")).isEmpty());
    dialog->close();
}
