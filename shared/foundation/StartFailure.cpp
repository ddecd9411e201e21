/*
 * Passes the failure text to one replaceable presenter, or to the suite's message box while none
 * is set.
 */
#include "StartFailure.h"
#include "modModelessMsgBox.h"

namespace {
StartFailure::Presenter &presenter()
{
    static StartFailure::Presenter p;
    return p;
}
}

namespace StartFailure {
void show(const QString &text, const QString &title)
{
    if (presenter())
        presenter()(text, title);
    else
        modModelessMsgBox::ModelessMsgBox(text, 16, title);
}

void setPresenter(Presenter p) { presenter() = std::move(p); }
}
