#pragma once
#include <QDateTime>
#include <QString>

// Lives of the site manager's short-lived windows, counted on the suite's clock.
namespace LifeSpan {
// Whole-second boundaries passed from `from` to `to` (0 when `from` is not set).
qint64 secondsPassed(const QDateTime &from, const QDateTime &to);
// True when a top-level window of that object name (case ignored) is up (shown, not yet closed).
bool IsFormLoaded(const QString &name);
}

// The log of the launch-status window: bounded, newest at the end.
class LaunchStatusLog {
public:
    static constexpr qsizetype kLimit = 10200;
    static constexpr qsizetype kKeep = 10000;
    void AddText(const QString &text);
    void ResetScrollerText() { ScrollerText.clear(); }
    QString ScrollerText;
};
