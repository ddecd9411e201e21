#pragma once
#include "uBmpReply.h"
#include <QByteArray>
#include <cstdlib>

// Any bytes through the reply decoder as the driver uses it: assembly, validation against each
// packet number, then the message split into buffers of the driver's sizes. Nothing may read or
// write past a buffer, spin, or let a buffer grow past its capacity.
namespace BmpReplyFuzz {
inline void splitMessages(TBmpReplyDecoder &d, int kind)
{
    QByteArray response, status;
    int rounds = 0;
    while (d.BytesRemain()) {
        const int before = d.ParsePos();
        d.ParseHeader(kind, kind == 2 ? 3 : kind, 69);
        QByteArray &dest = d.MessageType == 1 ? status : response;
        const int capacity = d.MessageType == 1 ? 252 : 251;
        d.ReadMessageData(dest, capacity);
        if (dest.size() > capacity || d.ParsePos() > d.End() || (d.ParsePos() == before && d.BytesRemain()) || ++rounds > 300)
            std::abort();
    }
}

inline void Run(const QByteArray &bytes)
{
    TBmpReplyDecoder d;
    d.Reset();
    int kind = bytes.isEmpty() ? 2 : quint8(bytes.at(0)) % 15;
    for (char c : bytes) {
        const TBmpReplyDecoder::Assembly a = d.AddByte(quint8(c));
        if (d.ReceiveLength() > 255)
            std::abort();
        if (a != TBmpReplyDecoder::Assembly::Complete)
            continue;
        for (int pn = 0; pn < 4; ++pn) {
            TBmpReplyDecoder copy = d;
            if (copy.Validate(pn) == TBmpReplyDecoder::Validity::Good)
                splitMessages(copy, kind);
        }
        d.Validate(d.ReceivedPacketNumber);
        d.ClearReceive();
        kind = (kind + 1) % 15;
    }
}
}
