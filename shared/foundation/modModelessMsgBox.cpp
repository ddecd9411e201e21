/*
 * Passes each message to the first party able to answer it: the handler, then the presenter, then
 * standard error with the style's default button. Both functions and the count of waiting calls
 * are shared by the whole process.
 */
#include "modModelessMsgBox.h"
#include <QCoreApplication>
#include <QList>
#include <atomic>
#include <cstdio>

namespace {
modModelessMsgBox::Handler &current()
{
    static modModelessMsgBox::Handler h;
    return h;
}

modModelessMsgBox::Handler &presenter()
{
    static modModelessMsgBox::Handler p;
    return p;
}

std::atomic<int> g_waiting{0};

// Counts for as long as the call lasts, so the count drops again even if a handler throws.
struct Waiting {
    Waiting() { ++g_waiting; }
    ~Waiting() { --g_waiting; }
};
}

namespace modModelessMsgBox {
void setHandler(Handler h) { current() = std::move(h); }
Handler handler() { return current(); }
void setPresenter(Handler p) { presenter() = std::move(p); }

// Makes the same choice as the window's ShowIt, and the two must stay in step. Style 515 is 512 +
// 3 and gives Cancel; 516 has no third button and gives Yes.
int defaultResult(int style)
{
    QList<int> codes;
    switch (style & 7) {
    case 1: codes = {vbOK, vbCancel}; break;
    case 3: codes = {vbYes, vbNo, vbCancel}; break;
    case 4: codes = {vbYes, vbNo}; break;
    default: codes = {vbOK}; break;
    }
    if ((style & 256) && codes.size() >= 2)
        return codes[1];
    if ((style & 512) && codes.size() >= 3)
        return codes[2];
    return codes[0];
}

int stopResult(int style)
{
    switch (style & 7) {
    case 1:
    case 3: return vbCancel;
    case 4: return vbNo;
    default: return vbOK;
    }
}

int waiting() { return g_waiting; }

void writeToStandardError(const QString &prompt, const QString &title)
{
    std::fprintf(stderr, "%s: %s%s%s\n", qPrintable(QCoreApplication::applicationName()), qPrintable(title),
                 title.isEmpty() ? "" : ": ", qPrintable(prompt));
    std::fflush(stderr);
}

int ModelessMsgBox(const QString &prompt, int style, const QString &title)
{
    const Waiting counted;
    // Works on a copy, so a handler may replace itself while it runs.
    if (Handler h = current())
        return h(prompt, style, title);
    if (Handler p = presenter()) {
        const int result = p(prompt, style, title);
        if (result != -1)
            return result;
    }
    std::fprintf(stderr, "%s\n", qPrintable(prompt));
    return defaultResult(style);
}
}
