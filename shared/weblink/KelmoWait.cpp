/*
 * Both waits run a nested event loop, so slots may run and change shared state before the call
 * returns.
 */
#include "KelmoWait.h"
#include <QEventLoop>
#include <QTimer>

namespace KelmoWait {
void until(const std::function<bool()> &done, int pollMs)
{
    // Tested first, so a condition that already holds costs no poll.
    if (done()) return;
    QEventLoop loop;
    QTimer poll;
    poll.setInterval(pollMs < 1 ? 1 : pollMs);
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (done()) loop.quit();
    });
    poll.start();
    loop.exec();
}

void pause(int ms)
{
    if (ms <= 0) return;
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}
}
