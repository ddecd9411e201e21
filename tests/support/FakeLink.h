#pragma once
#include "Link.h"
#include <QByteArrayList>
#include <QList>
#include <functional>

// A link for unit tests: records what is written and answers by script. It can deliver a reply in
// chosen chunks, drop or corrupt bytes, stay silent, refuse to open and disconnect mid-reply.
class FakeLink : public Link {
public:
    // How the next answer is damaged.
    struct Fault {
        qsizetype dropAt = -1;    // this byte is left out
        qsizetype corruptAt = -1; // this byte is changed
        qsizetype cutAt = -1;     // the link disconnects after this many bytes
    };

    void open() override;
    void close() override;
    bool write(const QByteArray &bytes) override;
    LinkStatus status() const override { return m_status; }

    // open() fails (the status goes back to Closed with an error).
    bool refuseOpen = false;
    // open() reports Open at once; false: the test calls finishOpen().
    bool openAtOnce = true;
    void finishOpen();
    // write() fails with this error number (0: writes succeed).
    int writeError = 0;

    // Answers: each written request (not an ESC) takes the next answer; an empty one is silence.
    // `respond` instead decides from the request itself.
    QByteArrayList answers;
    std::function<QByteArray(const QByteArray &request)> respond;
    // Answers come inside write() itself (a transport that delivers while the caller still runs).
    bool answerAtOnce = false;
    // Chunk sizes of each delivery (empty: in one piece); cycled.
    QList<qsizetype> chunks;
    Fault fault;

    // Delivers bytes now, in the chunks set.
    void deliver(const QByteArray &bytes);
    void disconnectPeer();
    // The transport reports an error while it stays open (a socket error of an established link).
    void reportError(int number, const QString &text) { fail(number, text); }

    // Answers go out from the event loop, as a transport delivers them.
    void deliverLater(const QByteArray &bytes);

    QByteArrayList written;
    int opens = 0;
    int closes = 0;

private:
    LinkStatus m_status = LinkStatus::Closed;
};

// A factory that hands out one fake link (kept by the test through the pointer).
LinkFactory fakeLinkFactory(FakeLink **made);
