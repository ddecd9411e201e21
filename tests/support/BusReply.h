#pragma once
#include <QTest>

// Waits, with the event loop running, until a pending D-Bus reply has come in; false on time-out.
template <typename Reply>
bool finish(Reply &reply, int ms = 90000)
{
    return QTest::qWaitFor([&] { return reply.isFinished(); }, ms);
}
