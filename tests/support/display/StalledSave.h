#pragma once
// The site properties dialog's Save while the web application accepts the request and never
// answers: what a person does meanwhile (Esc, Close, Save again, the window manager's close) and
// what the dialog did, for the display tests of both programs that show the dialog.
#include "RealDisplay.h"
#include "SettingsStore.h"
#include "frmModelessMsgbox.h"
#include "frmProperties.h"
#include <QPointer>
#include <QPushButton>
#include <QTcpServer>
#include <QTcpSocket>
#include <gtest/gtest.h>

// A web application that takes every connection and answers none; the programs' servlet calls go
// to it (Vorn\HTTPPort).
class StalledWebApplication {
public:
    bool listen()
    {
        if (!m_server.listen(QHostAddress::Any, 0)) return false;
        QObject::connect(&m_server, &QTcpServer::newConnection, [this] {
            while (QTcpSocket *s = m_server.nextPendingConnection()) m_connections << s; // kept open, never answered
        });
        return SettingsStore::SaveSetting(SettingsStore::kApp, "Vorn", "HTTPPort", QString::number(m_server.serverPort()));
    }
    int connections() const { return int(m_connections.size()); }

private:
    QTcpServer m_server;
    QList<QTcpSocket *> m_connections;
};

struct StalledSaveOutcome {
    bool openWhileStalled = false; // the dialog still open after the keys and clicks of the stall
    QStringList prompts;           // the boxes that followed
    int requests = 0;              // requests the web application got
    bool closedAfterwards = false; // Close worked once the save had ended
};

// Save clicked, then during the stalled request Esc, Close, Save and the window manager's close
// (Alt+F4), all through the X server; the box that reports the failed request answered by Enter;
// then Close clicked. The dialog must be open and filled.
inline StalledSaveOutcome closeDuringStalledSave(QPointer<frmProperties> dialog, StalledWebApplication &web, const QString &shot)
{
    StalledSaveOutcome out;
    dialog->fetcher().setRequestTimeout(3000);
    bool acted = false;
    RealDisplay::when([&] { return web.connections() == 1; }, [&] {
        EXPECT_TRUE(RealDisplay::key(QStringLiteral("Escape")));
        EXPECT_TRUE(RealDisplay::click(dialog->cmdClose));
        EXPECT_TRUE(RealDisplay::click(dialog->cmdSave));
        EXPECT_TRUE(RealDisplay::key(QStringLiteral("alt+F4")));
        RealDisplay::screenshot(shot + QStringLiteral("-stalled"));
        out.openWhileStalled = dialog && dialog->isVisible();
        acted = true;
    });
    RealDisplay::answerBox([&](frmModelessMsgbox *box) {
        out.prompts << box->Prompt;
        out.openWhileStalled = out.openWhileStalled && dialog && dialog->isVisible();
        EXPECT_TRUE(RealDisplay::key(QStringLiteral("Return")));
    }, shot + QStringLiteral("-box"), 15000);
    EXPECT_TRUE(RealDisplay::click(dialog->cmdSave));
    EXPECT_TRUE(RealDisplay::waitUntil([&] { return acted && !out.prompts.isEmpty() && frmModelessMsgbox::openBoxes().isEmpty(); }, 20000));
    // Whatever the window manager and the program still had queued is handled.
    EXPECT_TRUE(RealDisplay::windowManagerDone());
    RealDisplay::sync();
    out.requests = web.connections();
    if (dialog && dialog->isVisible()) {
        RealDisplay::waitUntil([&] { return RealDisplay::shown(dialog, true); }, 10000);
        EXPECT_TRUE(RealDisplay::click(dialog->cmdClose));
        out.closedAfterwards = RealDisplay::waitUntil([&] { return !dialog || !dialog->isVisible(); }, 5000);
    }
    return out;
}

// A site that is no box site: the save's DelSite request stalled and failed, and nothing the
// person did meanwhile closed the dialog or saved again; Close worked afterwards.
inline void expectTheSaveWaited(const StalledSaveOutcome &out)
{
    EXPECT_TRUE(out.openWhileStalled);
    ASSERT_EQ(out.prompts.size(), 1);
    EXPECT_TRUE(out.prompts.first().startsWith(QStringLiteral("Error deleting site from Vorn."))) << out.prompts.first().toStdString();
    EXPECT_EQ(out.requests, 1); // no second save
    EXPECT_TRUE(out.closedAfterwards);
}
