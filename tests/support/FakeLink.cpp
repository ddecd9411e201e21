/*
 * Plays the far end of a link in memory. open() and close() move the status and announce it,
 * write() records the request and picks its answer, and deliver() damages, splits and emits that
 * answer. Both ways of answering, inside write() or from the event loop, go through deliver(), so
 * faults and chunk sizes apply to either.
 */
#include "FakeLink.h"
#include <QTimer>

void FakeLink::open()
{
    ++opens;
    if (refuseOpen) {
        m_status = LinkStatus::Closed;
        fail(1, QStringLiteral("port in use"));
        emit stateChanged(m_status);
        return;
    }
    m_status = LinkStatus::Opening;
    emit stateChanged(m_status);
    if (openAtOnce) finishOpen();
}

void FakeLink::finishOpen()
{
    m_status = LinkStatus::Open;
    emit stateChanged(m_status);
}

void FakeLink::close()
{
    ++closes;
    if (m_status == LinkStatus::Closed) return;
    m_status = LinkStatus::Closed;
    emit stateChanged(m_status);
}

bool FakeLink::write(const QByteArray &bytes)
{
    if (writeError != 0) {
        fail(writeError, QStringLiteral("write failed"));
        return false;
    }
    written << bytes;
    // An ESC is recorded but takes no answer, which keeps the scripted answers in step with the
    // requests.
    if (bytes == QByteArray(1, '\x1b')) return true;
    QByteArray answer;
    if (respond) answer = respond(bytes);
    else if (!answers.isEmpty()) answer = answers.takeFirst();
    if (!answer.isEmpty()) {
        if (answerAtOnce) deliver(answer);
        else deliverLater(answer);
    }
    return true;
}

void FakeLink::deliverLater(const QByteArray &bytes)
{
    QTimer::singleShot(0, this, [this, bytes] { deliver(bytes); });
}

void FakeLink::deliver(const QByteArray &raw)
{
    // Each position counts in what the step before left: dropAt 1 and cutAt 3 turn "ABCDE" into
    // "ACDE" and then "ACD".
    QByteArray bytes = raw;
    if (fault.corruptAt >= 0 && fault.corruptAt < bytes.size()) bytes[fault.corruptAt] = char(bytes.at(fault.corruptAt) ^ 0x20);
    if (fault.dropAt >= 0 && fault.dropAt < bytes.size()) bytes.remove(fault.dropAt, 1);
    bool cut = false;
    if (fault.cutAt >= 0 && fault.cutAt < bytes.size()) {
        bytes.truncate(fault.cutAt);
        cut = true;
    }
    // Cleared before anything is emitted, so a delivery started by a receiver arrives undamaged.
    fault = Fault{};
    qsizetype pos = 0;
    int k = 0;
    while (pos < bytes.size()) {
        // Chunks {2, 3} split 7 bytes into 2, 3 and 2. A size of 0 counts as 1, or the loop would
        // not advance.
        qsizetype n = chunks.isEmpty() ? bytes.size() : qMax<qsizetype>(1, chunks.at(k++ % chunks.size()));
        emit bytesReceived(bytes.mid(pos, n));
        pos += n;
    }
    if (cut) disconnectPeer();
}

void FakeLink::disconnectPeer()
{
    m_status = LinkStatus::Closed;
    fail(Link::kLinkGone, QStringLiteral("peer closed the connection"));
    emit stateChanged(m_status);
}

LinkFactory fakeLinkFactory(FakeLink **made)
{
    return [made](const SiteSetupRecord &) {
        auto link = std::make_unique<FakeLink>();
        if (made) *made = link.get();
        return std::unique_ptr<Link>(std::move(link));
    };
}
