// Communication modules, contacts, the port the PC is on, its end characters, mass and density.
#include "SystemSetupDecoders.h"
#include "DecodeLog.h"
#include "ConsoleSetupModel.h"
#include "DecodingContext.h"
#include "DeviceSetupWriters.h"
#include "DeviceType.h"
#include "SiteSetupRecord.h"
#include "SiteSetupSetters.h"
#include "utilities.h"

namespace decoders {
namespace system {
namespace {
namespace u = utilities;

// Walks the records of port, module and contact replies, with positions counted from 1 and data
// starting at 18. The port decoders build on one another through consoleSetupModel().ports:
// ParseCommPortETX531 fills PortModes, ParseCommPortETX871 picks DiscoveredPort among ports whose
// mode is 1, and the end-character decoders then look up that port's pair. Run in another order,
// they work with modes or a port left from an earlier reply.
bool atRecordEnd(const QByteArray &reply, qint32 pos, qint32 end)
{
    return u::CharCodeAt(reply, pos) == '&' || pos >= end;
}

// Returns a reference, so one call serves to read a mode or to assign it; the bound is tested
// before the array is indexed.
qint32 &portMode(int port)
{
    if (port < 0 || port > 32) throw u::FieldError("port number out of range");
    return consoleSetupModel().ports.PortModes[port];
}

// Does a port of this kind serve the site's connection type?
bool kindFits(int kind)
{
    const QString &c = CurrentSite().ConnectionType;
    if (c == QLatin1String("1")) return kind == 1 || kind == 2;
    if (c == QLatin1String("2")) return kind == 3;
    if (c == QLatin1String("3")) return kind == 6;
    return false;
}

// i537 and i538: the pair of end characters for the port the PC is on.
void parseEndCharacters(bool displayFlag, const QByteArray &reply, qint32 endPosition, bool display)
{
    SiteSetupRecord &s = CurrentSite();
    auto store = [&](int c1, int c2) {
        if (display) {
            s.SiteETXDisplay1 = c1;
            s.SiteETXDisplay2 = c2;
            dbutil::SaveSiteETXDisplay();
        } else {
            s.SiteETXComputer1 = c1;
            s.SiteETXComputer2 = c2;
            dbutil::SaveSiteETXComputer();
        }
    };
    try {
        const qsizetype amp = reply.indexOf("&&");
        const qint32 p = amp < 0 ? 0 : qint32(amp + 1);
        // p is the 1-based place of "&&", or 0 without one. Below 19 no data lies between position
        // 18 and the "&&", so the default pair 3 (ASCII ETX) and 0 is stored, whatever displayFlag
        // says.
        if (p < 19) {
            store(3, 0);
            return;
        }
        bool found = false;
        quint8 c1 = 0, c2 = 0;
        // With several records, port n has its two characters at 18 + 2(n - 1): for DiscoveredPort
        // 3 the loop takes positions 22 and 23.
        if (endPosition > 21) {
            const qint32 wanted = consoleSetupModel().ports.DiscoveredPort;
            qint32 pos = 18;
            for (qint32 record = 1; !atRecordEnd(reply, pos, endPosition); ++record, pos += 2) {
                if (record == wanted) {
                    c1 = quint8(reply.at(pos - 1));
                    // The second character may lie past the end of the reply; that, like a blank,
                    // counts as no second character and is stored as 0.
                    const char second = pos < reply.size() ? reply.at(pos) : ' ';
                    c2 = second == ' ' ? 0 : quint8(second);
                    found = true;
                }
            }
        } else if (endPosition == 20 || endPosition == 21) {
            // A single pair applies without looking at the port number. With "&&" at 19 only one
            // character was sent, and position 19 must not be taken as the second.
            c1 = quint8(reply.at(17));
            c2 = p < 20 ? 0 : quint8(reply.at(18));
            found = true;
        }
        if (!displayFlag) return;
        if (s.SiteETXEnabled) {
            if (!found) return;
            store(c1, c2);
        } else {
            store(3, 0);
        }
    } catch (...) {
        replies::LogDecodeFailure(__func__);
    }
}
} // namespace

void ParseCommModuleConfiguration(const QByteArray &reply, qint32 endPosition)
{
    try {
        // A record is two digits of module number and one of state. A module whose state is not 1
        // is passed over without a write.
        for (qint32 pos = 18; u::CharCodeAt(reply, pos) != '&' && pos < endPosition;) {
            qint16 module = 0, enabled = 0;
            pos += u::ReadIntField(reply, pos, 2, module);
            pos += u::ReadIntField(reply, pos, 1, enabled);
            if (enabled == 1) {
                DeviceRecord r;
                r.DeviceNumber = module;
                r.DeviceType = DeviceType::CommModule;
                dbutil::SaveCommSetup(r);
            }
        }
    } catch (...) {
        replies::LogDecodeFailure(__func__);
    }
}

void ParseCommModuleLabels(const QByteArray &reply, qint32 endPosition)
{
    try {
        for (qint32 pos = 18; u::CharCodeAt(reply, pos) != '&' && pos < endPosition;) {
            qint16 module = 0;
            QString label;
            pos += u::ReadIntField(reply, pos, 2, module);
            pos += u::ReadTextField(reply, pos, 20, label);
            DeviceRecord r;
            r.DeviceNumber = module;
            r.DeviceType = DeviceType::CommModule;
            r.Label = label;
            dbutil::SaveCommLabel(r);
        }
    } catch (...) {
        replies::LogDecodeFailure(__func__);
    }
}

void ParseContactLabels(const QByteArray &reply, qint32 endPosition)
{
    try {
        if (endPosition < 20) return;
        // The end position also ends the loop: a reply cut short has no "&" to stop at.
        for (qint32 pos = 18; u::CharCodeAt(reply, pos) != '&' && pos < endPosition;) {
            // Records vary in size: "0105ABCDE" is contact 1 with a label of five characters, and
            // moves pos from 18 to 27.
            qint16 contact = 0, length = 0;
            QString label;
            pos += u::ReadIntField(reply, pos, 2, contact);
            pos += u::ReadIntField(reply, pos, 2, length);
            pos += u::ReadTextField(reply, pos, length, label);
            DeviceRecord r;
            r.DeviceNumber = contact;
            r.DeviceType = DeviceType::Contact;
            r.Label = label;
            dbutil::SaveContactSetup(r);
        }
    } catch (...) {
        replies::LogDecodeFailure(__func__);
    }
}

void ParseCommPortETX531(bool displayFlag, const QByteArray &reply, qint32 endPosition)
{
    try {
        PortDiscoveryMembers &ports = consoleSetupModel().ports;
        // Cleared before anything is read, so that a port absent from this reply leaves no mode
        // from an earlier one for ParseCommPortETX871.
        ports.PortModes.fill(0);
        // A reply this short holds one flag instead of a list of ports; below 19 not even that,
        // and the setting stays as it was.
        if (endPosition <= 20) {
            if (endPosition < 19) return;
            const qint16 flag = u::IntField(reply, 18, 1);
            if (displayFlag) CurrentSite().SiteETXEnabled = flag != 0;
            dbutil::SaveSiteETXEnabled();
            return;
        }
        for (qint32 pos = 18; !atRecordEnd(reply, pos, endPosition); pos += 3) {
            const int port = u::IntField(reply, pos, 2);
            if (port > 32) throw u::FieldError("port number out of range");
            portMode(port) = u::IntField(reply, pos + 2, 1);
        }
    } catch (...) {
        replies::LogDecodeFailure(__func__);
    }
}

void ParseCommPortETX871(bool displayFlag, const QByteArray &reply, qint32 endPosition)
{
    try {
        PortDiscoveryMembers &ports = consoleSetupModel().ports;
        bool found = false;
        // Each record has eight characters, of which the first four are used. If several ports
        // fit, the last one wins. If none does, DiscoveredPort keeps its old value, and a false
        // SiteETXEnabled makes parseEndCharacters store the default.
        for (qint32 pos = 18; !atRecordEnd(reply, pos, endPosition); pos += 8) {
            const int port = u::IntField(reply, pos, 2);
            const int kind = u::IntField(reply, pos + 2, 2);
            if (portMode(port) == 1 && kindFits(kind)) {
                found = true;
                ports.DiscoveredPort = port;
            }
        }
        if (displayFlag) CurrentSite().SiteETXEnabled = found;
        dbutil::SaveSiteETXEnabled();
    } catch (...) {
        replies::LogDecodeFailure(__func__);
    }
}

void ParseDisplayETX(bool displayFlag, const QByteArray &reply, qint32 endPosition)
{
    parseEndCharacters(displayFlag, reply, endPosition, true);
}

void ParseComputerETX(bool displayFlag, const QByteArray &reply, qint32 endPosition)
{
    parseEndCharacters(displayFlag, reply, endPosition, false);
}

void ParseMassDensityFlag(bool displayFlag, const QByteArray &reply, qint32 endPosition)
{
    (void)endPosition;
    try {
        const qint16 v = u::IntField(reply, 18, 1);
        if (displayFlag) CurrentSite().MassDensity = v;
        dbutil::SaveMassDensityEnabled();
    } catch (...) {
        replies::LogDecodeFailure(__func__);
    }
}

void ParseMassDensityFlag545(bool displayFlag, const QByteArray &reply, qint32 endPosition)
{
    (void)displayFlag; (void)endPosition;
    try {
        SiteSetupRecord &s = CurrentSite();
        // A site at 0 stays at 0. Otherwise a nonzero digit sets 2, and a zero digit leaves the
        // value as it is. ParseMassDensityFlag has to run first, as it would overwrite the 2.
        if (s.MassDensity == 0) return;
        if (u::IntField(reply, 18, 1) != 0) {
            s.MassDensity = 2;
            dbutil::SaveMassDensityEnabled();
        }
    } catch (...) {
        replies::LogDecodeFailure(__func__);
    }
}

}
}
