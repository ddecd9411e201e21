/*
 * Filters Qt's messages through a handler that drops the known notices and passes the rest to the
 * handler installed before it.
 */
#include "PlatformNotices.h"
#include <QString>
#include <QtGlobal>
#include <cstring>

namespace {
QtMessageHandler g_next = nullptr;

bool isPlatformNotice(const QMessageLogContext &context, const QString &text)
{
    if (context.category && std::strncmp(context.category, "qt.qpa", 6) == 0)
        return true;
    return text.startsWith(QLatin1String("This plugin does not support"))
        || text.startsWith(QLatin1String("QStandardPaths: XDG_RUNTIME_DIR"))
        // The driver's own notice of a failed statement: the access layer reports each failure.
        || text.startsWith(QLatin1String("QODBCResult::exec: "))
        || text.startsWith(QLatin1String("QStandardPaths: wrong permissions on runtime directory"));
}

void handler(QtMsgType type, const QMessageLogContext &context, const QString &text)
{
    if (type != QtFatalMsg && isPlatformNotice(context, text))
        return;
    if (g_next)
        g_next(type, context, text);
}
}

namespace PlatformNotices {
void quiet()
{
    // A set g_next also marks the filter as installed; installing it twice would store handler as
    // its own successor, and the next message passed on would recurse without end.
    if (!g_next)
        g_next = qInstallMessageHandler(handler);
}
}
