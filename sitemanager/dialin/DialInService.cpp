/*
 * Joins the call session, the modem line and the TCP listener over one DialInState, and holds back
 * restarts while a call is up. The three reach each other through lambdas that capture this.
 * Session is built before modem and tcp, so its constructor must not run a hook; dialIn is
 * declared first because the others are given a reference to it.
 */
#include "DialInService.h"
#include "frmRptDial.h"

DialInService::DialInService(SiteManagerState &state, std::function<AlarmForwardingControl *()> forwarding)
    : session(dialIn, state,
              DialInCallSession::Hooks{
                  [this](const QByteArray &b) { modem.comDialIn.Output(b); },
                  [this] { return tcp.connected(); },
                  [this](const QByteArray &b) { tcp.SendData(b); },
                  [this] { tcp.Close(); },
                  [this] { modem.HangupDialInPort(); },
                  [] { frmRptDial::Load(929); },
              })
    , modem(dialIn, state, session,
            DialInModemLine::Hooks{
                [this] { tcp.InitializeTCPDialIn(); },
                [this] { tcp.closeSocket(QStringLiteral("The dial-in modem answered a call.")); },
                [this] { return tcp.connected(); },
                [this](const QByteArray &b) { tcp.SendData(b); },
                [] { frmRptDial::Unload(); },
                std::move(forwarding),
            })
    , tcp(dialIn, state, session,
          DialInTcpListener::Hooks{
              [this] { return modem.comDialIn.PortOpen(); },
              [this] { modem.comDialIn.close(); },
              [this] { modem.InitializeModemDialIn(); },
              [] { frmRptDial::Unload(); },
          })
{
}

DialInService::~DialInService()
{
    // Done by hand while all members still exist, since the hooks lead from one to another.
    tcp.closeSocket(QStringLiteral("The site manager ends."));
    modem.comDialIn.close();
    frmRptDial::Unload();
}

void DialInService::RestartPaths(bool tcpToo)
{
    m_restartModem = true;
    // Or-ed, so saving modem settings during a call does not lose a TCP restart that already
    // waits.
    m_restartTcp = m_restartTcp || tcpToo;
    applyPendingRestarts();
}

void DialInService::applyPendingRestarts()
{
    if (dialIn.bDialInCallUp || (!m_restartModem && !m_restartTcp))
        return;
    const bool tcpToo = m_restartTcp;
    // Cleared before the restarts run: a call back into this method meanwhile finds nothing to do.
    m_restartModem = m_restartTcp = false;
    modem.InitializeModemDialIn();
    if (tcpToo)
        tcp.InitializeTCPDialIn();
}

void DialInService::InitializeModemDialIn() { modem.InitializeModemDialIn(); }

void DialInService::InitializeTCPDialIn() { tcp.InitializeTCPDialIn(); }

void DialInService::CloseDialInPort() { modem.CloseDialInPort(); }

void DialInService::DialInWatchdog()
{
    // The session goes first, so a call ended by this tick can let the waiting restarts run at
    // once.
    session.DialInWatchdog();
    applyPendingRestarts();
}

void DialInService::CloseDialInSocket() { tcp.closeSocket(QStringLiteral("The site manager ends.")); }

int DialInService::DialInPort() const { return modem.comDialIn.CommPort(); }

bool DialInService::IsDialInPortOpen() const { return modem.comDialIn.PortOpen(); }
