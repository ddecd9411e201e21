#pragma once
#include "ActiveProcessList.h"
#include "LaunchPass.h"
#include "PollingQueueList.h"
#include "SiteManagerParts.h"
#include "SiteManagerState.h"
#include "SiteTree.h"
#include <QObject>
#include <functional>

class ISiteSelectionView;
class VornLink;

// The life of the site manager's process behind its main window: the start-up work, the closing
// question, the shutdown, the web application's start and stop with its status notices, and the
// part of the one-second tick that belongs to start-up and the tree.
class SiteManagerController : public QObject {
    Q_OBJECT
public:
    // `link` is the status link (not owned); `endProcess` ends the program with its exit code.
    SiteManagerController(ISiteSelectionView &view, VornLink &link);

    SiteManagerState state;
    // The parts the window drives, built after it; until then (and for a null part) inert.
    void setParts(const SiteManagerParts &parts) { m_parts = parts; }
    const SiteManagerParts &parts() const { return m_parts; }
    SiteTree tree;
    PollingQueueList queue;      // the queue window's working list
    ActiveProcessList processes; // the child programs
    LaunchPass launchPass;
    std::function<void(int code)> endProcess;

    // Start-up: sets bStartupPending, then runs InitializeSiteManager. False when the start-up
    // failed and the window was unloaded.
    bool Load();
    void InitializeSiteManager();
    // True when the window may close (asks unless start-up is pending).
    bool QueryUnload();
    // Saves, stops and closes, in order; then ends the process.
    void Unload();
    bool unloaded() const { return m_unloaded; }

    // One tick of tmrOneSecond.
    void onTick();
    // The queue window's RefreshQueue: the working list read again, then shown if the window is.
    void RefreshQueue();
    // One notice of the status link.
    void onVornNotice(const QString &text);
    // Clears and rebuilds the tree, shows it, selects the root and refreshes the markers.
    void RebuildTree();
    // The tree's markers (the tree part).
    void CheckForAlarmsAndWarnings();
    // The sockets at the end: the web application's notice listener, then the dial-in socket.
    void CloseDialInSockets();

    void StartVornListener();
    void VornCorbelStart();
    // Stop, then HALT; an error of the stop command skips HALT and is given back.
    bool StopVornCorbel(QString *error);

signals:
    // "waiting" (for the web application), "running", "closing": for the program's own output.
    void lifeState(const QString &state);
    void queueRefreshed();

private:
    void failMissingDatabase(const QString &path);
    void logUnloadError(const QString &step, const QString &error);

    ISiteSelectionView &m_view;
    VornLink &m_link;
    SiteManagerParts m_parts;
    bool m_unloaded = false;
};
