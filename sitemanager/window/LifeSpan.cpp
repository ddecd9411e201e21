/*
 * Counts elapsed clock seconds, looks up visible top-level windows and keeps a bounded text log.
 */
#include "LifeSpan.h"
#include <QApplication>
#include <QWidget>

namespace LifeSpan {
qint64 secondsPassed(const QDateTime &from, const QDateTime &to)
{
    if (!from.isValid() || !to.isValid())
        return 0;
    // Floor division, so that boundaries count the same before and after the epoch.
    auto floorSecs = [](qint64 ms) { return ms >= 0 ? ms / 1000 : -((-ms + 999) / 1000); };
    // Each end is floored separately: 1999 ms to 2001 ms gives 1, 1000 ms to 1999 ms gives 0.
    return floorSecs(to.toMSecsSinceEpoch()) - floorSecs(from.toMSecsSinceEpoch());
}

bool IsFormLoaded(const QString &name)
{
    for (const QWidget *w : QApplication::topLevelWidgets())
        if (w->objectName().compare(name, Qt::CaseInsensitive) == 0 && w->isVisible())
            return true;
    return false;
}
}

void LaunchStatusLog::AddText(const QString &text)
{
    ScrollerText += text;
    // Trimming from 10200 down to 10000 spares a cut at every append.
    if (ScrollerText.size() > kLimit)
        ScrollerText = ScrollerText.right(kKeep);
}
