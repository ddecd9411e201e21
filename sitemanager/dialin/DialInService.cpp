#include "DialInService.h"
#include "SiteManagerSeams.h"
#include "frmRptDial.h"

DialInService::DialInService(SiteManagerState &state, std::function<const SiteManagerSeams *()> forwarding)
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
                [this] { tcp.closeSocket(); },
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
    tcp.closeSocket();
    modem.comDialIn.close();
    frmRptDial::Unload();
}

void DialInService::RestartPaths(bool tcpToo)
{
    m_restartModem = true;
    m_restartTcp = m_restartTcp || tcpToo;
    applyPendingRestarts();
}

void DialInService::applyPendingRestarts()
{
    if (dialIn.bDialInCallUp || (!m_restartModem && !m_restartTcp))
        return;
    const bool tcpToo = m_restartTcp;
    m_restartModem = m_restartTcp = false;
    modem.InitializeModemDialIn();
    if (tcpToo)
        tcp.InitializeTCPDialIn();
}

void DialInService::fillSeams(SiteManagerSeams &seams, std::function<DialInService *()> service)
{
    auto with = [service](auto work) {
        return [service, work] {
            if (DialInService *d = service())
                work(*d);
        };
    };
    seams.InitializeModemDialIn = with([](DialInService &d) { d.modem.InitializeModemDialIn(); });
    seams.InitializeTCPDialIn = with([](DialInService &d) { d.tcp.InitializeTCPDialIn(); });
    seams.CloseDialInPort = with([](DialInService &d) { d.modem.CloseDialInPort(); });
    seams.DialInWatchdog = with([](DialInService &d) {
        d.session.DialInWatchdog();
        d.applyPendingRestarts();
    });
    seams.CloseDialInSockets = with([](DialInService &d) { d.tcp.closeSocket(); });
    seams.DialInPort = [service] {
        DialInService *d = service();
        return d ? d->modem.comDialIn.CommPort() : -1;
    };
    seams.IsDialInPortOpen = [service] {
        DialInService *d = service();
        return d && d->modem.comDialIn.PortOpen();
    };
}
