/*
 * Runs the SMTP dialogue by answering each event with a Step that the caller writes to the socket
 * or takes as the end. After start(), onReply moves through the states one command at a time up to
 * DATA. From there m_phase counts: onTextWritten releases the final "." and onDotWritten records
 * that it arrived. That phase decides whether a broken line means "not delivered" or "outcome
 * unknown". Once finish() has run, further events give empty steps until the next start().
 */
#include "SmtpDialogue.h"
#include "MessageText.h"

namespace MailTransport {
namespace {
// How much of a server's refusal of one recipient is kept for the report.
constexpr qsizetype kRefusalTextLength = 200;
// The final "." of the data block, after the CR LF that ends the text's last line.
constexpr qsizetype kDotLength = 3;

// What the dialogue waits for in a state before the data, for the account of a failure.
QString awaited(EmailState state)
{
    switch (state) {
    case emState_Greeting: return QStringLiteral("the greeting");
    case emState_ConnectServer: return QStringLiteral("the answer to HELO");
    case emState_AddSender: return QStringLiteral("the answer to MAIL FROM");
    case emState_AddReceipt: return QStringLiteral("the answer to RCPT TO");
    case emState_OpenData: return QStringLiteral("the answer to DATA");
    default: return QStringLiteral("an answer");
    }
}
}

QString GetSmtpStateName(qint32 state)
{
    // The greeting state has no name of its own and gets the default text, as does an unknown
    // number.
    switch (state) {
    case emState_ConnectServer: return QStringLiteral("Connect Server");
    case emState_AddSender: return QStringLiteral("Add Sender");
    case emState_AddReceipt: return QStringLiteral("Add Receipt");
    case emState_OpenData: return QStringLiteral("Open Data");
    case emState_CloseData: return QStringLiteral("Close Data");
    case emState_Done: return QStringLiteral("Done");
    default: return QStringLiteral("Unregistered EMail State");
    }
}

void SmtpDialogue::start(const QString &replyAddress, const QStringList &recipients, const QByteArray &dataBlock)
{
    m_state = emState_Greeting;
    m_phase = DataPhase::None;
    m_active = true;
    // Addresses go straight into command lines, so line breaks are taken out here; otherwise one
    // could start a second command.
    m_replyAddress = OneLine(replyAddress);
    m_recipients.clear();
    for (const QString &r : recipients)
        m_recipients << OneLine(r);
    m_dataBlock = dataBlock;
    m_recipientIndex = 1;
    m_accepted = 0;
    m_refused.clear();
    m_resultKind = 0;
}

SmtpDialogue::Step SmtpDialogue::send(const QString &command, EmailState next)
{
    m_state = next;
    Step s;
    s.send = command.toLatin1() + "\r\n";
    return s;
}

// Keeps m_active set and stores the result, which endEarly reports when the server closes or the
// wait runs out.
SmtpDialogue::Step SmtpDialogue::quitAndWait(qint32 result)
{
    m_resultKind = result;
    return send(QStringLiteral("QUIT"), emState_Done);
}

SmtpDialogue::Step SmtpDialogue::quitAndFinish(qint32 result, const QString &errorText)
{
    // finish() builds a fresh Step, so QUIT is put in afterwards.
    Step s = finish(result, errorText);
    s.send = "QUIT\r\n";
    return s;
}

SmtpDialogue::Step SmtpDialogue::finish(qint32 result, const QString &errorText)
{
    // Must be read before the state and phase are overwritten below. With the text only partly
    // written it is true, and the caller then drops the line without flushing, so the server never
    // sees a complete message.
    const bool cutInData = m_state == emState_CloseData && m_phase != DataPhase::DotWritten;
    m_state = emState_Done;
    m_phase = DataPhase::None;
    m_active = false;
    Step s;
    s.finished = true;
    s.result = result;
    s.errorText = errorText;
    s.reset = cutInData;
    return s;
}

SmtpDialogue::Step SmtpDialogue::onReply(const SmtpReply &reply)
{
    if (!m_active || m_state == emState_Done)
        return {}; // idle, or the 221 to QUIT: the close decides
    // Comes before the general checks because after DATA a malformed reply or a 221 can leave the
    // outcome open, while earlier nothing can have been delivered.
    if (m_state == emState_CloseData)
        return onDataEndReply(reply);
    if (reply.code < 0)
        return quitAndFinish(resultServerError, QStringLiteral("No SMTP reply: ") + reply.text);
    if (reply.code == 221)
        return finish(resultRecipientList);

    switch (m_state) {
    case emState_Greeting:
        // isPositive() also admits 3xx, so both tests together let only 200 to 299 pass.
        if (!reply.isPositive() || reply.code >= 300)
            return quitAndFinish(resultServerError, reply.text);
        m_resultKind = 0;
        return send(QStringLiteral("HELO ") + ReplyDomain(m_replyAddress), emState_ConnectServer);
    case emState_ConnectServer:
        if (!reply.isPositive() || reply.code >= 300)
            return quitAndFinish(resultServerError, reply.text);
        return send(QStringLiteral("MAIL FROM:<") + m_replyAddress + QLatin1Char('>'), emState_AddSender);
    case emState_AddSender:
        if (!reply.isPositive() || reply.code >= 300)
            return quitAndFinish(resultServerError, reply.text);
        if (m_recipients.isEmpty())
            return quitAndWait(resultRecipientList);
        // The index is the one-based number of the next recipient to ask. With three recipients,
        // the first reply finds 2, belongs to entry 0 and sends entry 1; the third finds 4,
        // belongs to entry 2 and leads on to DATA.
        m_recipientIndex = 2;
        return send(QStringLiteral("RCPT TO:<") + m_recipients.first() + QLatin1Char('>'), emState_AddReceipt);
    case emState_AddReceipt:
        if (reply.isPositive() && reply.code < 300)
            ++m_accepted;
        else
            m_refused << m_recipients.at(m_recipientIndex - 2) + QStringLiteral(" (") + reply.text.left(kRefusalTextLength)
                             + QLatin1Char(')');
        if (m_recipientIndex <= m_recipients.size()) {
            const QString next = m_recipients.at(m_recipientIndex - 1);
            ++m_recipientIndex;
            return send(QStringLiteral("RCPT TO:<") + next + QLatin1Char('>'), emState_AddReceipt);
        }
        // One accepted recipient is enough to go on; with none, the last refusal becomes the error
        // text.
        if (m_accepted == 0)
            return quitAndFinish(resultRecipientList, reply.text);
        return send(QStringLiteral("DATA"), emState_OpenData);
    case emState_OpenData: {
        if (reply.code < 300 || reply.code >= 400)
            return quitAndFinish(resultServerError, reply.text);
        // The text goes first; the final "." only once the text is out and the message marked.
        m_state = emState_CloseData;
        m_phase = DataPhase::Text;
        Step s;
        // For a block of "Hi" CR LF "." CR LF, the first four bytes go now and the last three are
        // left for onTextWritten.
        s.send = m_dataBlock.chopped(kDotLength);
        return s;
    }
    default:
        return {};
    }
}

SmtpDialogue::Step SmtpDialogue::onDataEndReply(const SmtpReply &reply)
{
    if (m_phase == DataPhase::Text) {
        // A reply in the middle of the text: the "." never goes, so nothing was delivered.
        Step s = finish(resultServerError, QStringLiteral("Reply before the end of the message: ") + reply.text);
        return s;
    }
    // Only 250 counts as acceptance; another 2xx code, such as 251, ends below as an unknown
    // outcome.
    if (reply.code == 250) {
        // Known at once: the QUIT that follows changes nothing. A refused recipient is reported
        // with it, not retried.
        m_phase = DataPhase::DotWritten;
        return quitAndFinish(resultSent, QString());
    }
    if (reply.code >= 400 && reply.code < 600)
        return quitAndFinish(resultServerError, reply.text);
    // Neither acceptance nor refusal: the server has the message and may deliver it.
    const QString why = QStringLiteral("Answer to the end of the message: ") + reply.text;
    // A 221 says the server is closing already, so no QUIT is sent.
    if (reply.code == 221)
        return finish(resultOutcomeUnknown, why);
    return quitAndFinish(resultOutcomeUnknown, why);
}

SmtpDialogue::Step SmtpDialogue::onTextWritten()
{
    // The caller may report written bytes repeatedly; the phase moves on at the first valid call,
    // so the "." is handed out only once.
    if (dataPhase() != DataPhase::Text)
        return {};
    m_phase = DataPhase::DotQueued;
    Step s;
    s.send = m_dataBlock.right(kDotLength);
    s.dataEnd = true;
    return s;
}

void SmtpDialogue::onDotWritten()
{
    if (dataPhase() == DataPhase::DotQueued)
        m_phase = DataPhase::DotWritten;
}

// The line ends before the result is known: unknown once the final "." was written, else the
// message was not delivered (`notDelivered`), each with its account.
SmtpDialogue::Step SmtpDialogue::endEarly(qint32 notDelivered, const QString &afterDot, const QString &inData,
                                          const QString &beforeData)
{
    if (!m_active)
        return {};
    // QUIT was sent by quitAndWait, so the result stored there stands, whichever event ends the
    // line.
    if (m_state == emState_Done)
        return finish(m_resultKind);
    if (dataPhase() == DataPhase::DotWritten)
        return finish(resultOutcomeUnknown, afterDot);
    return finish(notDelivered, m_state == emState_CloseData ? inData : beforeData);
}

// The phase decides the result, so the caller must first call onDotWritten if the server's side
// took the "."; the same holds for onTimeout and onStop.
SmtpDialogue::Step SmtpDialogue::onClosed()
{
    return endEarly(resultConnection, QStringLiteral("The connection closed after the end of the message, before its answer."),
                    QStringLiteral("The connection closed before the end of the message was written; the message was "
                                   "not delivered."),
                    QStringLiteral("The connection closed while waiting for ") + awaited(m_state)
                        + QStringLiteral("; the message was not delivered."));
}

SmtpDialogue::Step SmtpDialogue::onTimeout()
{
    return endEarly(resultConnection, QStringLiteral("No answer to the end of the message in time."),
                    QStringLiteral("The message could not be written in time; it was not delivered."),
                    QStringLiteral("No reply in time while waiting for ") + awaited(m_state)
                        + QStringLiteral("; the message was not delivered."));
}

SmtpDialogue::Step SmtpDialogue::onStop()
{
    const QString notDelivered = stoppedBeforeTheEndText();
    return endEarly(resultStopped,
                    QStringLiteral("The sender stopped while the answer to the end of the message was awaited."),
                    notDelivered, notDelivered);
}

SmtpDialogue::Step SmtpDialogue::onMarkRefused()
{
    // Valid only between onTextWritten and the writing of the "."; finish() then asks for a reset,
    // as the data is still open.
    if (dataPhase() != DataPhase::DotQueued)
        return {};
    return finish(resultNotMarked, notMarkedText());
}

} // namespace MailTransport
