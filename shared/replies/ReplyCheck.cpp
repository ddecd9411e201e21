#include "ReplyCheck.h"
#include <cstring>

ReplyEndStrings ReplyEndStrings::fromCodes(int computer1, int computer2, int display1, int display2)
{
    auto make = [](int c1, int c2) {
        QByteArray s(1, char(c1 & 0xFF));
        if (c2 != 0) s.append(char(c2 & 0xFF));
        return s;
    };
    ReplyEndStrings e;
    e.computer = make(computer1, computer2);
    e.display = make(display1, display2);
    return e;
}

namespace General {
namespace {

inline int hexDigit(unsigned char c)
{
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// The sum of the character codes, eight at a time: the bytes of a word are added in four 16-bit
// lanes, folded before a lane could overflow.
unsigned int byteSum(const char *d, qsizetype n)
{
    constexpr quint64 kLow = 0x00FF00FF00FF00FFull;
    unsigned int s = 0;
    qsizetype i = 0;
    while (n - i >= 8) {
        quint64 lanes = 0;
        // 128 words at most: each 16-bit lane then holds at most 128 * 2 * 255.
        for (int k = 0; k < 128 && n - i >= 8; ++k, i += 8) {
            quint64 w;
            std::memcpy(&w, d + i, 8);
            lanes += (w & kLow) + ((w >> 8) & kLow);
        }
        s += unsigned((lanes & 0xFFFF) + ((lanes >> 16) & 0xFFFF) + ((lanes >> 32) & 0xFFFF) + (lanes >> 48));
    }
    for (; i < n; ++i) s += static_cast<unsigned char>(d[i]);
    return s;
}

// Position (1-based) of the first "&&", 0 when there is none.
qsizetype firstDoubleAmp(const char *d, qsizetype n)
{
    const char *p = d;
    const char *end = d + n;
    while (p + 1 < end) {
        const void *hit = std::memchr(p, '&', size_t(end - p - 1));
        if (!hit) return 0;
        p = static_cast<const char *>(hit);
        if (p[1] == '&') return (p - d) + 1;
        ++p;
    }
    return 0;
}

// A CR that counts: anywhere in the reply, but not inside the computer-format end characters of
// a computer-format reply when those characters themselves hold a CR.
bool holdsCountingCR(const char *d, qsizetype n, qsizetype amp, const ReplyEndStrings &ends)
{
    qsizetype limit = n;
    if (n >= 2 && d[1] == 'i' && amp > 0 && ends.computer.contains('\r')) {
        // End characters begin after the four checksum characters: position amp + 6.
        const qsizetype checksumEnd = amp + 5;
        if (checksumEnd < n) limit = checksumEnd;
    }
    return std::memchr(d, '\r', size_t(limit)) != nullptr;
}

// The specified check; `fault` says why a reply was refused.
bool checkWithReason(const char *d, qsizetype len, const ReplyEndStrings &ends, ReplyFault &fault)
{
    qsizetype p = firstDoubleAmp(d, len);

    if (holdsCountingCR(d, len, p, ends)) return true;
    if (len >= 5 && d[1] == 'i' && d[2] == '6' && d[3] == '0' && (d[4] == '2' || d[4] == '9')) return true;

    bool m2 = false;
    if (p == 0) {
        if (len >= 10 && d[len - 6] == '9') {
            p = len - 5;
            m2 = true;
        } else {
            fault = ReplyFault::Framing;
            return false;
        }
    }
    if (!m2) {
        if (len != p + 6 && len != p + 7) {
            fault = len < p + 5 ? ReplyFault::Framing : ReplyFault::EndCharacters;
            return false;
        }
        p += 1; // the second "&"
    }
    fault = ReplyFault::Checksum;
    if (p + 4 > len) return false;
    unsigned int c = 0;
    for (qsizetype i = 0; i < 4; ++i) {
        const int v = hexDigit(static_cast<unsigned char>(d[p + i]));
        if (v < 0) return false;
        c = c * 16 + unsigned(v);
    }
    const unsigned int t = c + byteSum(d, p) % 256;
    if (t == 65536 || t % 256 == 0) {
        fault = ReplyFault::None;
        return true;
    }
    return false;
}

bool isUnknownCommandReply(const QByteArray &reply)
{
    return reply.mid(1, 8) == "9999FF1B" || reply.mid(1, 7) == "999FF54";
}

} // namespace

ReplyVerdict CheckReply(const QByteArray &reply, const ReplyEndStrings &ends)
{
    ReplyVerdict v;
    v.accepted = checkWithReason(reply.constData(), reply.size(), ends, v.fault);
    if (isUnknownCommandReply(reply))
        v.fault = ReplyFault::UnknownCommand;
    return v;
}

bool CheckReplyChecksum(const QByteArray &reply, const ReplyEndStrings &ends)
{
    ReplyFault fault = ReplyFault::None;
    return checkWithReason(reply.constData(), reply.size(), ends, fault);
}

}

const char *ReplyFaultText(ReplyFault fault)
{
    switch (fault) {
    case ReplyFault::None: return "accepted";
    case ReplyFault::Framing: return "framing";
    case ReplyFault::EndCharacters: return "end characters";
    case ReplyFault::Checksum: return "checksum";
    case ReplyFault::UnknownCommand: return "the console does not know the command";
    }
    return "?";
}
