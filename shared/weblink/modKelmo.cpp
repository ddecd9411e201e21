/*
 * Starts the servlet steps of the box link and judges their HTTP replies. A step sets the shared
 * state to waiting, sends the request through vars().Fetcher and looks for a required text; except
 * in CallParseServlet(), a true result means the servlet was called, while the outcome arrives
 * later as a status line. BoxWatchdog ticks once a second and times out a step whose outcome does
 * not come.
 */
#include "modKelmo.h"
#include "GeneralSettings.h"
#include "ServletFetcher.h"
#include "modURL.h"

namespace modKelmo {
State &vars()
{
    static State s;
    return s;
}

void resetState() { vars() = State{}; }

QString OpenServletURL(const QString &url)
{
    ServletFetcher *fetcher = vars().Fetcher;
    return fetcher ? fetcher->OpenURL(url) : QString();
}

namespace {
// The reply holds the text, line feeds removed, in any letter case.
bool holds(const QString &reply, const char *text)
{
    QString r = reply;
    // Line feeds go first so a text broken across two lines still matches; only the reply is
    // upper-cased, so the text must be given in upper case.
    r.remove(QLatin1Char('\n'));
    return r.toUpper().contains(QLatin1String(text));
}

// The start of a servlet step: the watchdog counts from now.
void startStep(int code, int waitLimit)
{
    State &s = vars();
    s.BoxWaitSeconds = 0;
    s.BoxWaitLimit = waitLimit;
    s.BoxLinkState = BoxWaiting;
    s.CurrentServletCode = code;
    s.BoxLastReply.clear();
}

bool call(int code, const modURL::UrlArgs &args, const char *required)
{
    const QString reply = OpenServletURL(modURL::GetURL(code, args));
    if (holds(reply, required)) return true;
    vars().BoxLastReply = reply;
    return false;
}
}

bool TurnConnectorOn(qint32 siteId, const QString &modemName)
{
    State &s = vars();
    s.BoxAddress.clear();
    // Set before the request, since a status line can arrive while the fetch runs events; setting
    // BoxWaiting afterwards would overwrite its BoxDone.
    startStep(modURL::ConnectorOn, 120);
    s.bBoxOnline = false;
    s.bBoxAbort = false;
    s.bConnectorOnPending = true;
    modURL::UrlArgs args;
    args.store(siteId).port(s.ListenerPort);
    if (!modemName.isEmpty()) args.modemName(modemName);
    return call(modURL::ConnectorOn, args, "CONNECTORON SERVLET WAS CALLED.");
}

bool TurnConnectorOff(qint32 siteId)
{
    State &s = vars();
    s.BoxAddress.clear();
    startStep(modURL::ConnectorOff, 20);
    s.bBoxOnline = false;
    return call(modURL::ConnectorOff, modURL::UrlArgs().store(siteId).port(s.ListenerPort),
                "CONNECTOROFF SERVLET WAS CALLED.");
}

bool CallTriggerServlet(int code, qint32 siteId)
{
    startStep(code, code == modURL::ConfigurationTrigger ? 120 : General::GetXMLDownloadTimeOut());
    return call(code, modURL::UrlArgs().store(siteId).port(vars().ListenerPort), "SERVLET WAS CALLED.");
}

bool CallParseServlet(int code, qint32 siteId)
{
    startStep(code, 180);
    const bool ok = call(code, modURL::UrlArgs().site(siteId), "SUCCESS");
    // This servlet gives its result in the reply itself, so no status line is awaited and the step
    // ends here, failed or not.
    vars().BoxLinkState = BoxDone;
    vars().CurrentServletCode = 0;
    return ok;
}

bool CallParseTransactionServlet(int code, qint32 siteId, int command)
{
    startStep(code, 10);
    return call(code, modURL::UrlArgs().site(siteId).withCommand(command).port(vars().ListenerPort),
                "WAS CALLED SUCCESSFULLY");
}

void WatchdogTick()
{
    State &s = vars();
    if (s.BoxLinkState != BoxWaiting) return;
    // Counts first, then compares: with a limit of 20 the 20th tick sets BoxTimedOut, and later
    // ticks change nothing.
    if (++s.BoxWaitSeconds >= s.BoxWaitLimit) s.BoxLinkState = BoxTimedOut;
}
}

BoxWatchdog::BoxWatchdog(QObject *parent) : QObject(parent)
{
    m_timer.setInterval(1000);
    connect(&m_timer, &QTimer::timeout, this, [this] {
        modKelmo::WatchdogTick();
        emit ticked();
    });
    m_timer.start();
}
