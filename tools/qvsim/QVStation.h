#pragma once
#include <QByteArray>
#include <QFile>
#include <QHash>
#include <QList>
#include <functional>

struct QVStationOptions {
    quint16 address = 69;
    quint16 security = 1234;
    QByteArray configuration; // the station's configuration image
    QByteArray tables;        // its table definitions
    int fragmentSize = 1000;
    qint64 clockOffsetSecs = 0; // station clock minus the machine's, in seconds
    // Faults by packet type (0 swap): how many replies to corrupt / lose / misnumber (-1 all).
    QHash<int, int> corrupt, lose, wrongNumber;
    int silentAfter = -1; // answer this many packets, then nothing
    QByteArray status;    // a status notification (class byte + text) before the next reply
    // Archive tables by table number: their records (each recordSize bytes, numbered from 0) and
    // the signature a collect must carry (-1: any).
    struct Table {
        int signature = -1;
        int recordSize = 1;
        QByteArray records;
    };
    QHash<int, Table> archives;
    int recordsPerReply = 20;
};

// A QV station on one line: takes the client's block-mode packets and answers them.
class QVStation {
public:
    explicit QVStation(QVStationOptions options);
    // Bytes from the line; write is called with each reply packet.
    void receive(const QByteArray &bytes);
    std::function<void(const QByteArray &)> write;
    bool openRecord(const QString &file);
    const QByteArray &configuration() const { return m_opt.configuration; }
    void poke(quint16 address, const QByteArray &bytes)
    {
        for (qsizetype i = 0; i < bytes.size(); ++i)
            m_memory[(address + i) & 0xFFFF] = quint8(bytes[i]);
    }

private:
    struct Value {
        quint8 b;
        bool rawMark;
    };
    void packet(const QByteArray &frame);
    void header(int pn, const QList<Value> &content);
    void answer(int type, const QByteArray &data);
    void sendChunk();
    void bareAck();
    void emitPacket(const QByteArray &body, quint8 flags);
    QByteArray build(const QByteArray &body, quint8 flags, bool withBufferSize) const;
    void record(const QByteArray &line);
    int takeFault(QHash<int, int> &table);
    QByteArray clockBytes() const;
    QByteArray collect(const QList<quint8> &data);

    QVStationOptions m_opt;
    QByteArray m_frame;
    bool m_inFrame = false;
    int m_lastPn = -1;
    QByteArray m_lastReply, m_lastBody;
    quint8 m_lastFlags = 0;
    bool m_lastWithSize = false;
    int m_exchangeType = 0;
    int m_pn = 0;
    int m_answered = 0;
    int m_transaction = 200;
    bool m_sentBufferSize = false;
    QList<QByteArray> m_chunks; // escaped parts of a reply still to send
    // Upload in progress.
    bool m_uploading = false, m_uploadLast = false;
    QByteArray m_upload;
    quint8 m_memory[65536] = {};
    QFile m_record;
};
