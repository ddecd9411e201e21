#pragma once
#include "OmbrixFixture.h"
#include "SiteManagerController.h"
#include "SiteManagerWindows.h"
#include "SiteTreeCommands.h"
#include "TreeRefresh.h"
#include "VornListener.h"
#include "VornServlets.h"
#include "VornSimProcess.h"
#include "frmSiteSelection.h"
#include <QEvent>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeWidget>
#include <functional>
#include <memory>

class QTreeWidgetItem;

// The main window with its tree commands on a small fleet, the web application's stand-in on
// loopback, the other areas' windows as recorded requests:
//   R2 "All Sites" > G10 "North" > G11 "Inner" > G12 "Core" > S22 "Deep"
//                               > S21 "Box" (a box site) in G11, S23 "Plain" in G10
//                  > S20 "Top" at the root.
class TreeCommandsTest : public OmbrixTest, private TreeRefresh {
protected:
    void SetUp() override;
    void TearDown() override;
    void group(qint32 id, qint32 parent, const QString &label);
    void site(qint32 id, qint32 groupId, const QString &label, int dispType = 0);
    void startVorn(const QStringList &behaviour = {});
    // Shows the database's tree in the window, all open.
    void rebuild();

    QTreeWidgetItem *item(const QString &tag) const;
    QPoint at(const QString &tag) const; // the node's centre in the viewport
    void mouse(QEvent::Type type, const QPoint &pos, Qt::MouseButton button, Qt::MouseButtons held,
               Qt::KeyboardModifiers mods = Qt::NoModifier);
    void rightClick(const QString &tag);
    void press(const QString &tag);
    // A left press on `from`, a move to `to` with the button held, the release there.
    void dragAndDrop(const QString &from, const QPoint &to);
    // Types `text` into the label editor of the selected node (opened when none is) and presses Enter.
    void renameSelected(const QString &text);
    // The open label editor of the tree; nullptr when none is open.
    class QLineEdit *editor() const;
    // The visible popup menu, if any.
    class QMenu *openMenu() const;
    QStringList tags() const;
    qint32 groupOfSite(qint32 siteId);
    // Runs `action` on the first modal dialog of type T once it shows (the test's own event loop).
    template <class T> void onModal(std::function<void(T *)> action)
    {
        auto *timer = new QTimer;
        timer->setInterval(10);
        QObject::connect(timer, &QTimer::timeout, timer, [timer, action] {
            if (auto *d = findModal<T>()) {
                timer->stop();
                timer->deleteLater();
                action(d);
            }
        });
        timer->start();
    }
    template <class T> static T *findModal();

    QTemporaryDir dir;
    std::unique_ptr<VornSimProcess> vorn;
    VornListener wskVorn;
    frmSiteSelection window;
    std::unique_ptr<SiteTreeCommands> commands;
    std::unique_ptr<SiteManagerController> controller;
    std::unique_ptr<VornServlets> servlets;
    SiteManagerWindows windows; // records the requests

    // What the controller's tree part was asked: "markers" (with "off" while the tree took no
    // input), "propagate", "buttons <tag>".
    QStringList refreshes;

private:
    // The controller's tree part: the buttons by the commands; the markers only recorded.
    void CheckForAlarmsAndWarnings() override
    {
        refreshes << (window.trvSite->isEnabled() ? QStringLiteral("markers") : QStringLiteral("markers off"));
    }
    void PropagateGroupMarkers() override { refreshes << QStringLiteral("propagate"); }
    void EnableButtonsForRoot() override
    {
        if (commands)
            commands->EnableButtonsForRoot();
    }
    void EnableButtonsForNode(const QString &tag) override
    {
        refreshes << QStringLiteral("buttons ") + tag;
        if (commands)
            commands->EnableButtonsForNode(tag);
    }
};

#include <QApplication>
template <class T> T *TreeCommandsTest::findModal()
{
    return qobject_cast<T *>(QApplication::activeModalWidget());
}
