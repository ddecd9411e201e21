/*
 * Sends one message by setting the library's shared options, adding the recipients and making one
 * blocking send call, then turns the return code into a LibraryOutcome. Texts are handed over as
 * CText copies. Near the end of the send the library calls runDataEnd, which asks the caller's
 * beforeDataEnd whether the message may be completed. The refused recipients and, on failure, the
 * error text are read back afterwards.
 */
#include "MailvexSender.h"
#include "Mailvex.h"
#include "MessageText.h"

namespace MailTransport {
namespace {
// A writable zero-terminated 8-bit copy of a text, as the library takes it.
class CText {
public:
    explicit CText(const QString &text) : m_bytes(text.toLatin1()) {}
    // Overwrites the copy before its memory is released, since one of these copies holds the
    // password.
    ~CText() { m_bytes.fill('\0'); }
    char *get() { return m_bytes.data(); }
private:
    QByteArray m_bytes;
};
}

QString OneLibraryErrorLine(const QByteArray &buffer)
{
    QString text = QString::fromLatin1(buffer);
    // Each character is replaced one for one, so "a\r\nb" keeps two blanks in the middle. The NUL
    // after the text and the blanks the buffer was filled with fall away in the trimming.
    for (const QChar c : {QChar(u'\r'), QChar(u'\n'), QChar(0)}) {
        text.replace(c, QLatin1Char(' '));
        text = text.trimmed();
    }
    return text;
}

namespace {
std::int32_t runDataEnd(void *user)
{
    const auto *f = static_cast<const std::function<bool()> *>(user);
    // The empty check comes first because calling an empty std::function throws. No function, or
    // one that returns true, gives 0 and the send goes on; false gives 1 and abandons it.
    return !*f || (*f)() ? 0 : 1;
}
}

LibraryOutcome SendThroughMailvex(const TransportSettings &settings, quint16 port, const OutgoingMessage &message,
                                  const std::function<bool()> &beforeDataEnd)
{
    const QString domain = ReplyDomain(settings.ReplyToEmailAddress);
    // Has to precede the setters: options hold until the next InitOptions, so values from an
    // earlier message could otherwise remain, and a later call would drop the ones set below.
    Mailvex::InitOptions();
    const QString sender = settings.ReplyToEmailAddress.trimmed();
    const QString charset = settings.CharsetName;
    Mailvex::setCharset(CText(charset).get());
    // The comparison is exact and case-sensitive; any other charset name selects an 8-bit body.
    const std::int32_t charsetFlag = charset != QLatin1String("US-ASCII") ? 1 : 0;
    Mailvex::setAuthLogin(1);
    Mailvex::setDoStartTls(1);
    Mailvex::setFromName(CText(settings.ReplyToFullName).get());
    Mailvex::setUserName(CText(settings.SenderEmailAddress).get());
    Mailvex::setUserPass(CText(settings.SenderPassword).get());
    Mailvex::setCaFile(CText(settings.CaFile).get());
    Mailvex::setMessageId(CText(QString::fromLatin1(message.messageId)).get());
    Mailvex::setTimeouts(settings.libraryConnectTimeoutMs, settings.libraryTimeoutMs, settings.dataEndTimeoutMs);
    // Only the address of the caller's function object is passed on. It stays valid during the
    // send because send_the_mail blocks inside this call.
    Mailvex::setDataEndCallback(runDataEnd, const_cast<std::function<bool()> *>(&beforeDataEnd));
    for (const RecipientInfo &r : message.recipients)
        Mailvex::addAddressToList(CText(r.EmailAddress).get(), CText(QStringLiteral("To")).get());

    const QString subject = BuildSubject(message.header, message.group);
    const QString body = BuildBodyHead(message.header, settings.GeneratedNotice) + QStringLiteral("\r\n")
                       + BuildAlarmText(message.group, message.alarms, settings.AlarmVerboseDescriptionEnabled)
                       + QStringLiteral("\r\n\r\n");
    Mailvex::initialize_openssl(CText(QString()).get());

    const QString lastRecipient = message.recipients.isEmpty() ? QString() : message.recipients.last().EmailAddress;
    CText empty3{QString()}, empty4{QString()}, empty9{QString()}, empty10{QString()}, empty13{QString()};
    const std::int32_t rc = Mailvex::send_the_mail(
        CText(sender).get(), CText(lastRecipient).get(), empty3.get(), empty4.get(), CText(subject).get(),
        CText(settings.ServerName).get(), std::int32_t(port), CText(domain).get(), empty9.get(), empty10.get(),
        CText(body).get(), charsetFlag, empty13.get(), CText(sender).get(), 1);
    // Read before rc is looked at, because a successful send can have refusals too: the final
    // argument 1 leaves refused recipients out. With one of three refused, rc is 0 and the list
    // has one entry. The zero fill ends the text even if nothing is written.
    QByteArray refusedText(64 * 1024, '\0');
    Mailvex::getRefusedRecipients(refusedText.data(), std::int32_t(refusedText.size()));
    const QStringList refused = QString::fromLatin1(refusedText.constData()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    if (rc == 0)
        return {resultSent, QString(), refused};

    QByteArray buffer(Mailvex::lastErrorBufferSize, ' ');
    Mailvex::getLastError(buffer.data());
    // An unknown outcome stays apart from the failures because the message may have been
    // delivered, and sending it again could produce a duplicate. Codes not named here become
    // resultServerError.
    const qint32 result = rc == Mailvex::kOutcomeUnknown      ? resultOutcomeUnknown
                        : rc == Mailvex::kNoRecipientAccepted ? resultRecipientList
                        : rc == Mailvex::kMarkRefused         ? resultNotMarked
                        : rc == Mailvex::kTextNotTaken    ? resultConnection
                                                              : resultServerError;
    return {result, OneLibraryErrorLine(buffer), refused};
}

} // namespace MailTransport
