// The site manager's windows as the program assembles them, on a real X server with a window
// manager and with the real message boxes: the Add Site dialog's boxes answered by a key and by a
// click, the web page window's size and place, one Inbound Connections dialog, the properties
// dialog's save while the web application stalls.
#include "SiteManagerOnADisplay.h"
#include "SiteManagerWindows.h"
#include "SiteTreeCommands.h"
#include "StalledSave.h"
#include "StringTable.h"
#include "WebPageView.h"
#include "frmAddSite.h"
#include "frmBrowser.h"
#include "frmDialIn.h"
#include "frmEmailOverview.h"
#include "frmNewSite.h"
#include "frmProperties.h"
#include "frmModelessMsgbox.h"
#include "frmSiteSelection.h"
#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QHeaderView>
#include <QTimer>
#include <QTreeWidget>
#include <cstdio>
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

class WindowsOnADisplay : public SiteManagerOnADisplay {
protected:
    void select(const QString &tag)
    {
        SiteManagerController &c = *program->controller;
        for (int i = 1; i <= c.tree.nodeCount(); ++i)
            if (c.tree.node(i).tag == tag) program->window.trvSite->setCurrentItem(program->window.nodeItem(i));
        ASSERT_NE(program->window.trvSite->currentItem(), nullptr);
    }
    frmSiteSelection &window() { return program->window; }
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
        bool wentOn = false, finished = false, opened = false;
        // The dialog lives on the stack of the button's handler: gone as soon as it closes.
        QPointer<frmAddSite> dialog;
        RealDisplay::when([&] { return (dialog = qobject_cast<frmAddSite *>(QApplication::activeModalWidget())) && RealDisplay::shown(dialog); }, [&] {
            opened = true;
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
                    wentOn = dialog && QApplication::activeModalWidget() == dialog.data() && dialog->isEnabled();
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
        RealDisplay::when([&] { return opened && (!dialog || !dialog->isVisible()); }, [&] { finished = true; }, 60000);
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

// The site properties' Save while the web application takes the request and never answers: Esc,
// Close, a second Save and the window manager's close do nothing meanwhile; the failed request's
// box follows, the dialog is still there, and Close then works and shows the main window again.
TEST_F(WindowsOnADisplay, ClosingThePropertiesDuringAStalledWebRequestWaitsForItsEnd)
{
    StalledWebApplication web;
    ASSERT_TRUE(web.listen());
    select("S13");
    window().cmdProperties->setEnabled(true); // as for a selected site once the program runs
    EXPECT_TRUE(RealDisplay::click(window().cmdProperties));
    QPointer<frmProperties> dialog;
    ASSERT_TRUE(RealDisplay::waitUntil([&] {
        dialog = shownWindows<frmProperties>().value(0);
        return dialog && dialog->dialogFilled() && dialog->isEnabled() && RealDisplay::shown(dialog, true);
    })) << RealDisplay::screenshot(QStringLiteral("site-manager-properties-not-opened")).toStdString();
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    EXPECT_TRUE(screen.contains(RealDisplay::frame(dialog)));
    expectTheSaveWaited(closeDuringStalledSave(dialog, web, QStringLiteral("site-manager-properties")));
    EXPECT_TRUE(RealDisplay::waitUntil([&] { return window().isVisible(); }));
}

namespace {
// The list columns narrower than their header or their widest text.
QStringList cutColumns(const QWidget *window)
{
    QStringList cut;
    for (const QTreeWidget *list : window->findChildren<QTreeWidget *>()) {
        if (!list->isVisible() || list->header()->isHidden()) continue;
        for (int c = 0; c < list->columnCount(); ++c) {
            const int need = qMax(static_cast<const QAbstractItemView *>(list)->sizeHintForColumn(c), list->header()->sectionSizeHint(c));
            if (list->header()->sectionSize(c) < need) cut << list->objectName() + QStringLiteral(" column ") + QString::number(c);
        }
    }
    return cut;
}
}

// The windows of the first steps as the site manager opens them lie whole on the screen, frame
// included, and their lists show their columns' whole text: the main window, Add Site with its
// "New Site" hint over the new site's properties, the e-mail set-up with each of its windows.
TEST_F(WindowsOnADisplay, FirstStepsWindowsLieOnTheScreen)
{
    startVorn({});
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    QStringList faults;
    const auto check = [&](QWidget *w, const QString &name) {
        if (!RealDisplay::waitUntil([&] { return RealDisplay::shown(w) && screen.contains(RealDisplay::frame(w)); }, 5000))
            faults << name + QStringLiteral(" at ") + RealDisplay::rectText(RealDisplay::frame(w));
        for (const QString &c : cutColumns(w)) faults << name + QStringLiteral(": ") + c + QStringLiteral(" cut");
        EXPECT_FALSE(RealDisplay::screenshot(QStringLiteral("first-steps-%1-%2").arg(RealDisplay::screenText(), name)).isEmpty());
    };
    check(&window(), QStringLiteral("main-window"));

    // Add Site, Save and Edit Site Properties: the hint over the properties, then the properties.
    select("R2");
    bool hinted = false;
    RealDisplay::when([] { return qobject_cast<frmAddSite *>(QApplication::activeModalWidget()) != nullptr; }, [&] {
        auto *dialog = qobject_cast<frmAddSite *>(QApplication::activeModalWidget());
        check(dialog, QStringLiteral("add-site"));
        dialog->txtNewName->setText(QStringLiteral("FIRST STEPS"));
        RealDisplay::when([] { return qobject_cast<frmNewSite *>(QApplication::activeModalWidget()) != nullptr; }, [&] {
            auto *hint = qobject_cast<frmNewSite *>(QApplication::activeModalWidget());
            check(hint, QStringLiteral("new-site-hint"));
            for (frmProperties *p : shownWindows<frmProperties>()) check(p, QStringLiteral("properties-under-the-hint"));
            hinted = true;
            EXPECT_TRUE(RealDisplay::click(hint->cmdClose));
        }, 30000);
        EXPECT_TRUE(RealDisplay::click(dialog->cmdSaveEdit));
    });
    QMetaObject::invokeMethod(&window(), [&] { EXPECT_TRUE(RealDisplay::click(window().cmdAddSite)); }, Qt::QueuedConnection);
    ASSERT_TRUE(RealDisplay::waitUntil([&] { return hinted && !shownWindows<frmProperties>().isEmpty(); }, 40000))
        << RealDisplay::screenshot(QStringLiteral("first-steps-no-properties")).toStdString();
    frmProperties *properties = shownWindows<frmProperties>().first();
    ASSERT_TRUE(RealDisplay::waitUntil([&] { return properties->dialogFilled() && properties->isEnabled(); }));
    check(properties, QStringLiteral("properties"));
    EXPECT_TRUE(RealDisplay::click(properties->cmdClose));
    ASSERT_TRUE(RealDisplay::waitUntil([&] { return shownWindows<frmProperties>().isEmpty() && window().isVisible(); }));

    // The e-mail set-up and the windows its buttons open, each closed back to it; a box one of
    // them shows (the audit trail without the sender's log) is answered with its first button.
    QStringList boxes;
    QTimer answerBoxes;
    QObject::connect(&answerBoxes, &QTimer::timeout, [&] {
        for (frmModelessMsgbox *box : frmModelessMsgbox::openBoxes())
            if (box->Result == -1 && RealDisplay::shown(box)) {
                check(box, QStringLiteral("box-") + QString::number(boxes.size()));
                boxes << box->Prompt;
                box->Buttons.first()->click();
            }
    });
    answerBoxes.start(50);
    window().cmdSettings->setEnabled(true);
    window().cmdSettings->menu()->findChild<QAction *>(QStringLiteral("mnuSettingsEmail"))->trigger();
    frmEmailOverview *overview = nullptr;
    ASSERT_TRUE(RealDisplay::waitUntil([&] { return (overview = shownWindows<frmEmailOverview>().value(0)) != nullptr; }));
    check(overview, QStringLiteral("email-overview"));
    const struct {
        QPushButton *frmEmailOverview::*button;
        const char *name;
    } buttons[] = {{&frmEmailOverview::cmdSendOptions, "send-options"}, {&frmEmailOverview::cmdAddressBook, "address-book"},
                   {&frmEmailOverview::cmdAlarmGroups, "alarm-groups"}, {&frmEmailOverview::cmdEmailListGroups, "email-groups"},
                   {&frmEmailOverview::cmdAssignments, "assignments"},  {&frmEmailOverview::cmdViewLog, "audit-trail"}};
    for (const auto &b : buttons) {
        SCOPED_TRACE(b.name);
        ASSERT_TRUE(RealDisplay::waitUntil([&] { return RealDisplay::shown(overview); }));
        QWidget *opened = nullptr;
        const QList<QWidget *> before = QApplication::topLevelWidgets();
        EXPECT_TRUE(RealDisplay::click(overview->*b.button));
        ASSERT_TRUE(RealDisplay::waitUntil([&] {
            for (QWidget *w : QApplication::topLevelWidgets())
                if (w != overview && w->isVisible() && w->windowType() != Qt::Popup && w->windowType() != Qt::ToolTip
                    && (w->windowType() == Qt::Window || w->windowType() == Qt::Dialog) && w != &window())
                    opened = w;
            return opened != nullptr;
        })) << RealDisplay::screenshot(QStringLiteral("first-steps-not-opened-") + QLatin1String(b.name)).toStdString();
        Q_UNUSED(before);
        check(opened, QString::fromLatin1(b.name));
        QPointer<QWidget> open = opened;
        open->close();
        RealDisplay::waitUntil([&] { return !open || !open->isVisible(); }, 3000);
        overview->Show();
    }
    answerBoxes.stop();
    EXPECT_TRUE(faults.isEmpty()) << faults.join(QStringLiteral("; ")).toStdString();
    if (!boxes.isEmpty()) std::fprintf(stderr, "boxes on the way: %s\n", qPrintable(boxes.join(QStringLiteral(" | "))));
    overview->close();
}
