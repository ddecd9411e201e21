#include "EmailConfigLock.h"
#include "EmailEngine.h"
#include "StringTable.h"
#include "modModelessMsgBox.h"

namespace {
const QString kTitle = QStringLiteral("Ombrix");

void cannotConnect() { modModelessMsgBox::ModelessMsgBox(StringTable::text(2600), 0, StringTable::text(1006)); }
}

namespace EmailConfigLock {
Outcome Run(ISenderApi *engine, const std::function<bool()> &work, int releaseRefusedStyle)
{
    if (!engine)
        return Outcome::NoEngine;
    const qint32 refused = EmailEngine::EmailRetStatFailed();
    ISenderApi::Answer lock = engine->ConfigLock();
    if (!lock.failed && lock.value == refused)
        lock = engine->ConfigLock();
    while (!lock.failed && lock.value == refused) {
        if (modModelessMsgBox::ModelessMsgBox(StringTable::text(2598), 1, kTitle) != modModelessMsgBox::vbOK)
            return Outcome::Cancelled;
        lock = engine->ConfigLock();
    }
    if (lock.failed) {
        // The lock may have been taken when the call broke (a time-out): nothing was changed, and
        // a release goes after it. The sender takes the calls in their order and frees only a
        // client's lock, and no other save of this program holds one meanwhile.
        engine->ConfigReleaseUnanswered();
        cannotConnect();
        return Outcome::Failed;
    }
    if (!work()) {
        cannotConnect();
        engine->ConfigRelease();
        return Outcome::Failed;
    }
    const ISenderApi::Answer release = engine->ConfigRelease();
    if (release.failed) {
        cannotConnect();
        engine->ConfigRelease();
    } else if (release.value == refused) {
        modModelessMsgBox::ModelessMsgBox(StringTable::text(2599), releaseRefusedStyle, kTitle);
    }
    return Outcome::Done;
}

Outcome Run(const std::function<bool()> &work, int releaseRefusedStyle)
{
    return Run(EmailEngine::object(), work, releaseRefusedStyle);
}
}
