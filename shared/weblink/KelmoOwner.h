#pragma once
#include <QString>

// The window the site-box module reports to (the site window or the poller's window).
class KelmoOwner {
public:
    virtual ~KelmoOwner() = default;
    // An error: the connection list and the error log (the last servlet reply as long message).
    virtual void ConnectError(const QString &text) = 0;
    // A progress line of the connection list.
    virtual void PrintListBoxText(const QString &text) = 0;
    // The status bar.
    virtual void SetStatus(const QString &text) = 0;
    // Stops the owner's one-second timer.
    virtual void DisableTmrOneSecond() = 0;
};
