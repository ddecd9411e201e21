#include "modModelessMsgBox.h"
#include <QList>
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
}

namespace modModelessMsgBox {
void setHandler(Handler h) { current() = std::move(h); }
Handler handler() { return current(); }
void setPresenter(Handler p) { presenter() = std::move(p); }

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

int ModelessMsgBox(const QString &prompt, int style, const QString &title)
{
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
