/*
 * Turns the result of a window's load into a single message and a tool tip for Save. set() stores
 * the result and re-arms the notice, so it has to run before tellOnce(), which shows the text at
 * most once per load.
 */
#include "LoadNotice.h"
#include "modModelessMsgBox.h"
#include <QTimer>
#include <QWidget>

namespace {
constexpr int kInformation = 64; // OK, information icon
constexpr int kWarning = 48;     // OK, exclamation
constexpr int kRowsListed = 10;
}

void LoadNotice::set(const QStringList &skipped, bool readFailed)
{
    m_skipped = skipped;
    m_readFailed = readFailed;
    m_told = false;
}

QString LoadNotice::saveToolTip() const
{
    return m_readFailed ? QStringLiteral("Save is off: the stored set-up could not be read when this window opened.")
                        : QString();
}

QString LoadNotice::text() const
{
    QString text;
    if (m_readFailed)
        text = QStringLiteral("The stored set-up could not be read completely. So that nothing stored is lost, Save is off "
                              "in this window: close it and open it again once the database can be read.");
    if (!m_skipped.isEmpty()) {
        if (!text.isEmpty())
            text += QStringLiteral("\n\n");
        text += QStringLiteral("%1 stored row(s) could not be loaded into this window and are not shown:\n")
                    .arg(m_skipped.size());
        // With 13 skipped rows, 10 are listed and the last line says 3 more; with exactly 10 that
        // line is left out.
        text += m_skipped.mid(0, kRowsListed).join(QLatin1Char('\n'));
        if (m_skipped.size() > kRowsListed)
            text += QStringLiteral("\n... and %1 more (the error log lists every one).").arg(m_skipped.size() - kRowsListed);
        text += QStringLiteral("\nSave leaves them as they are; only removing, in this window, the group or contact they "
                              "belong to (its name compared without regard to letter case) removes them with it.");
    }
    return text;
}

void LoadNotice::tellOnce(QWidget *window)
{
    if (m_told)
        return;
    // Set before the empty test, so a load with nothing to report also counts as told.
    m_told = true;
    const QString message = text();
    if (message.isEmpty())
        return;
    const int style = m_readFailed ? kWarning : kInformation;
    // The zero delay lets the window's show finish first. Text and style are captured by value, so
    // the callback does not need this object, and Qt drops the call if `window` is destroyed
    // before it runs.
    QTimer::singleShot(0, window,
                       [message, style] { modModelessMsgBox::ModelessMsgBox(message, style, QStringLiteral("Ombrix")); });
}
