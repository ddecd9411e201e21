/*
 * Turns one status line into changes of the shared link state. ProcessStatusMessage() splits the
 * line into words, takes the first as the event and matches it whole and in upper case; an unknown
 * event changes nothing. What it writes to vars() ends the waits of the fetch and parse steps,
 * which poll BoxLinkState and bBoxAbort. Progress goes to the owner window when one is set, and
 * error codes are put into words by MapDUNS_RCtoStr(), which also logs them.
 */
#include "KelmoOwner.h"
#include "StringTable.h"
#include "modErrorLog.h"
#include "modKelmo.h"
#include <QStringList>
#include <cmath>

// The status words of the web application and what each one does.

namespace modKelmo {
namespace {
void print(const QString &text)
{
    if (KelmoOwner *o = vars().BoxOwnerForm) o->PrintListBoxText(text);
}

// Every word that ends a wait also clears the awaited servlet and the wait's count.
void setLinkState(int state)
{
    State &s = vars();
    s.BoxLinkState = state;
    s.CurrentServletCode = 0;
    s.BoxWaitSeconds = 0;
}

// "#.#": at most one decimal, rounded; no leading zero, no zero decimal, the point always written.
QString progressNumber(const QString &word)
{
    bool ok = false;
    // Worked values: 47.26 gives 473 tenths and "47.3", 0.5 gives ".5", 12 gives "12.", and 0
    // gives a lone point. A word that is no number is returned as it came.
    const double value = word.toDouble(&ok);
    if (!ok) return word;
    const qint64 tenths = qRound64(std::fabs(value) * 10);
    // -0.04 rounds to 0 tenths and so gets no minus sign.
    QString text = value < 0 && tenths != 0 ? QStringLiteral("-") : QString();
    if (tenths / 10 != 0) text += QString::number(tenths / 10);
    text += QLatin1Char('.');
    if (tenths % 10 != 0) text += QString::number(tenths % 10);
    return text;
}

QString statusCodeText(int code)
{
    switch (code) {
    case 16384: return QStringLiteral(" Retry Attempt Cancelled: Waiting for one minute before retry.");
    case 16385: return QStringLiteral(" Retry Attempt Cancelled: Retrying...");
    case 16386: return QStringLiteral(" Retry Attempt Cancelled: Final retry...");
    case 16387: return QStringLiteral(" Connection error. Terminating.");
    default: return QString();
    }
}

struct Downloaded {
    const char *word;
    int state;        // the link state it sets; -1 none (an "alive" word)
    int stringId;
    // Points straight into the State of vars(), so writing through it changes the shared flag;
    // null leaves the flags alone.
    bool *flag;       // the flag it sets, when any
    bool flagValue;
};
}

void ProcessStatusMessage(const QString &text)
{
    const QStringList w = text.trimmed().split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (w.isEmpty()) return;
    State &s = vars();
    const QString &event = w[0];

    if (event == QLatin1String("JQXONLINE")) {
        // Without the address word the line is dropped, and the wait goes on until another word or
        // the watchdog ends it.
        if (w.size() < 3) return;
        s.BoxAddress = w[2];
        setLinkState(BoxDone);
        s.bBoxOnline = true;
        s.bConnectorOnPending = false;
        print(StringTable::text(3676));
        return;
    }
    if (event == QLatin1String("JQXOFFLINE")) {
        if (w.size() < 2) return;
        // Going offline is a break only if the box was online. TurnConnectorOff() clears
        // bBoxOnline before its call, so the answer to a wanted switch-off does not set bBoxAbort.
        if (s.bBoxOnline) {
            if (KelmoOwner *o = s.BoxOwnerForm) {
                o->ConnectError(QStringLiteral("*") + StringTable::text(6117));
                o->SetStatus(StringTable::text(6117));
                o->DisableTmrOneSecond();
            }
            s.bBoxAbort = true;
        }
        s.BoxAddress.clear();
        setLinkState(BoxDone);
        s.bBoxOnline = false;
        s.bConnectorOnPending = false;
        return;
    }

    const Downloaded words[] = {
        {"CONFIGURATIONDATADOWNLOADED", BoxDone, 6157, nullptr, false},
        {"NOCONFIGURATIONDATADOWNLOADED", BoxDone, 6158, nullptr, false},
        {"CONFIGURATIONDATAOPERATIONALIVE", -1, 6156, nullptr, false},
        {"CONFIGURATIONDATAOPERATIONTIMEOUT", BoxTimedOut, 6159, nullptr, false},
        {"ALARMLOGDOWNLOADED", BoxDone, 6157, &s.bAlarmLogDownloaded, true},
        {"NOALARMLOGDOWNLOADED", BoxDone, 6158, &s.bAlarmLogDownloaded, false},
        {"ALARMLOGOPERATIONALIVE", -1, 6156, nullptr, false},
        {"ALARMLOGOPERATIONTIMEOUT", BoxTimedOut, 6159, &s.bAlarmLogDownloaded, false},
        {"TRANSACTIONDATADOWNLOADED", BoxDone, 6157, &s.bTransactionDataDownloaded, true},
        {"NOTRANSACTIONDATADOWNLOADED", BoxDone, 6158, &s.bTransactionDataDownloaded, false},
        {"TRANSACTIONDATAOPERATIONALIVE", -1, 6156, nullptr, false},
        {"TRANSACTIONDATAOPERATIONTIMEOUT", BoxTimedOut, 6159, &s.bTransactionDataDownloaded, false},
        {"PARSETRANSACTIONDATAPARSED", BoxDone, 6157, nullptr, false},
    };
    for (const Downloaded &d : words) {
        if (event != QLatin1String(d.word)) continue;
        // An alive word leaves BoxLinkState waiting and just restarts the count: with a limit of
        // 120 and 110 seconds gone, the step gets 120 more.
        if (d.state < 0) s.BoxWaitSeconds = 0;
        else setLinkState(d.state);
        if (d.flag) *d.flag = d.flagValue;
        print(StringTable::text(d.stringId));
        return;
    }

    if (event == QLatin1String("PARSETRANSACTIONDATAOPERATIONALIVE")) {
        if (w.size() < 3) return;
        s.BoxWaitSeconds = 0;
        print(StringTable::text(6160) + progressNumber(w[2]));
    } else if (event == QLatin1String("PARSETRANSACTIONDATAERROR")) {
        setLinkState(BoxParseError);
        QString reply;
        // The reply is rebuilt from the third word on, with a space after each. The waiting step
        // sees BoxParseError on a later poll, so BoxLastReply is filled by the time it reports the
        // error.
        for (int i = 2; i < w.size(); ++i) reply += w[i] + QLatin1Char(' ');
        s.BoxLastReply = reply;
    } else if (event == QLatin1String("STATUS")) {
        bool ok = false;
        const int code = w.size() >= 2 ? w[1].toInt(&ok) : 0;
        // ok stays false when the code word is missing, so "STATUS" alone ends here, as does a
        // number outside 16384 to 16387.
        if (!ok || code < 16384 || code > 16387) return;
        print(QStringLiteral("Error Status: ") + QString::number(code) + QStringLiteral(" Connection error. Terminating."));
        s.BoxAddress.clear();
        setLinkState(BoxDone);
        s.bBoxOnline = false;
        s.bBoxAbort = true;
        s.BoxLastReply = QStringLiteral("Error Status: ") + QString::number(code) + statusCodeText(code);
    } else if (event == QLatin1String("ERROR")) {
        if (w.size() < 2) return;
        // Three words with a code other than 0 carry a RAS error, as in "ERROR 676 x"; two words
        // carry a site number, as in "ERROR 12"; "ERROR 0 x" sets no reply text and no abort.
        if (w.size() == 3 && w[1] != QLatin1String("0")) {
            const QString why = MapDUNS_RCtoStr(w[1]);
            s.BoxLastReply = QStringLiteral("DUNS Error code:") + w[1] + QStringLiteral(" Desc:") + why;
            print(why);
            s.bBoxAbort = true;
        } else if (w.size() == 2) {
            s.BoxLastReply = QStringLiteral("Site #") + w[1] + QStringLiteral(" not found in Vorn");
            s.bBoxAbort = true;
        }
        // While TurnConnectorOn() still awaits its result, BoxLinkState is left as it is, so a
        // later online or offline word or the watchdog settles it.
        if (!s.bConnectorOnPending) {
            s.BoxAddress.clear();
            setLinkState(BoxDone);
        }
    }
}

QString MapDUNS_RCtoStr(const QString &code)
{
    bool ok = false;
    const int n = code.trimmed().toInt(&ok);
    const QString details = StringTable::text(6153) + modErrorLog::GetLogFileName(QString());
    QString text;
    // Text that is no number becomes -1, which no case names, so it gets the default text.
    switch (ok ? n : -1) {
    case 600: case 601: case 603: case 606: case 607: case 610: case 613: case 614: case 616: case 618:
    case 626: case 632: case 637: case 638: text = StringTable::text(6161) + details; break;
    case 602: text = StringTable::text(3670); break;
    case 676: text = StringTable::text(3691); break;
    case 678: text = StringTable::text(3696); break;
    case 679: text = StringTable::text(3688); break;
    case 680: text = StringTable::text(3690); break;
    case 692: text = StringTable::text(6162); break;
    default: text = StringTable::text(6163) + details; break;
    }
    modErrorLog::LogError(QString(), QStringLiteral("MapDUNS_RCtoStr"), text,
                          QStringLiteral("RAS Error Number: ") + code + QStringLiteral(" - ")
                              + QStringLiteral("For an extended description of the error,\r\n please refer to the Microsoft "
                                               "Support Website for the complete Remote Access Service (RAS) Error Code List"));
    return text;
}
}
