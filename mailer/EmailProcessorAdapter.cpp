/*
 * Joins the packager's e-mail interface to the mail transport that it owns. For each message the
 * current options are read anew and the packager's lists become one OutgoingMessage, so changed
 * options apply from the next message on. Results come back through the callback given to the
 * constructor, and a second callback stores the data-end mark while a message is going out. A
 * message id set beforehand is used only for the message it was given for.
 */
#include "EmailProcessorAdapter.h"
#include "Clock.h"
#include "EmailSettings.h"
#include "SettingsStore.h"
#include "StringTable.h"
#include "clsEmailOptions.h"
#include "frmEmailProcessor.h"
#include "modMessagePackager.h"

using namespace MailTransport;

EmailProcessorAdapter::EmailProcessorAdapter(MessageDone done) : m_transport(std::make_unique<frmEmailProcessor>())
{
    m_transport->setObjectName(QStringLiteral("frmEmailProcessor"));
    // The transport is also the context object, so the connection ends with it. The lambda owns
    // the callback; an empty one drops the result.
    QObject::connect(m_transport.get(), &frmEmailProcessor::messageDone, m_transport.get(),
                     [done = std::move(done)](qint32 msgId, qint32 code) {
                         if (done)
                             done(msgId, code);
                     });
    // The mark is stored before the final "." is written; without it the "." is held back.
    m_transport->setDataEndMark([](qint32 msgId) { return modMessagePackager::mPackager_dataEndWriting(msgId); });
}

// Defined here, where frmEmailProcessor is a complete type, as its unique_ptr needs in order to
// delete it.
EmailProcessorAdapter::~EmailProcessorAdapter() = default;

namespace {
// Where the messages go: the server, its port and whether the library path takes them.
TransportSettings destinationFromOptions()
{
    const clsEmailOptions &o = gEmailOptions();
    TransportSettings s;
    s.ServerName = o.ServerName();
    s.PortNumber = o.PortNumber();
    s.ServerUsesSSL = EmailSettings::IsOn(o.ServerUsesSSL());
    return s;
}
}

TransportSettings EmailProcessorAdapter::settingsFromOptions()
{
    const clsEmailOptions &o = gEmailOptions();
    TransportSettings s = destinationFromOptions();
    s.SenderEmailAddress = o.SenderEmailAddress();
    s.SenderPassword = o.SenderPassword();
    s.ReplyToEmailAddress = o.ReplyToEmailAddress();
    s.ReplyToFullName = o.ReplyToFullName();
    s.AlarmVerboseDescriptionEnabled = EmailSettings::IsOn(o.AlarmVerboseDescriptionEnabled());
    // The certificate authorities the server's certificate is checked against; empty: the system's.
    s.CaFile = SettingsStore::GetSetting(SettingsStore::kApp, EmailSettings::kSection, QStringLiteral("CaFile"), QString());
    // Without string 6020 the notice keeps the default of TransportSettings.
    if (StringTable::contains(6020))
        s.GeneratedNotice = LoadResString(6020);
    bool ok = false;
    // The variable can only shorten the wait: were the default 60000, 500 would be taken, while
    // 90000, 0, a negative value or text that is no number would be ignored.
    const int dataEnd = qEnvironmentVariableIntValue("OMBRIX_TEST_SMTP_DATA_END_MS", &ok);
    if (ok && dataEnd > 0 && dataEnd < s.dataEndTimeoutMs)
        s.dataEndTimeoutMs = dataEnd;
    return s;
}

OutgoingMessage EmailProcessorAdapter::outgoing(qint32 msgId, const collRecepientListInfo &recipients,
                                                const collAlarmListInfo &alarms, const MessageHeaderRecord &header,
                                                const MessageGroupRecord &groups)
{
    OutgoingMessage m;
    m.MsgID = msgId;
    // The entries of both lists are dereferenced untested, so neither may hold a null pointer.
    for (const auto &r : recipients)
        m.recipients.append({r->EmailAddress, r->ContactName});
    for (const auto &a : alarms)
        m.alarms.append({a->AlarmTypeText, a->AlarmActiveTime, a->DeviceTypeText, a->DeviceIDText, a->DeviceLabelText,
                         a->AlarmVerboseDescription});
    m.header = header;
    m.group = groups;
    // The date is that of this attempt; a message sent again gets a new one.
    m.date = Clock::now();
    return m;
}

bool EmailProcessorAdapter::SendMessage(qint32 msgId, const collRecepientListInfo &recipients,
                                        const collAlarmListInfo &alarms, const MessageHeaderRecord &header,
                                        const MessageGroupRecord &groups)
{
    OutgoingMessage m = outgoing(msgId, recipients, alarms, header, groups);
    // Used only when SetMessageId named this very message; otherwise messageId keeps its default.
    // The pair is not cleared, so sending the same message again uses the same id.
    if (m_messageIdOf == msgId)
        m.messageId = m_messageId;
    return m_transport->SendMessage(settingsFromOptions(), m);
}

// Holds one pair only: a call for another message replaces it, so it belongs before the
// SendMessage of the same message.
void EmailProcessorAdapter::SetMessageId(qint32 msgId, const QByteArray &messageId)
{
    m_messageIdOf = msgId;
    m_messageId = messageId;
}

bool EmailProcessorAdapter::TestServer(const QString &serverAddress, qint32 port)
{
    return m_transport->TestServer(serverAddress, port);
}

QString EmailProcessorAdapter::GetLastESMTPErrorMsg() const { return m_transport->GetLastESMTPErrorMsg(); }

QStringList EmailProcessorAdapter::GetRefusedRecipients(qint32 msgId) const
{
    return m_transport->GetRefusedRecipients(msgId);
}

QString EmailProcessorAdapter::GetFailureDetail(qint32 msgId) const { return m_transport->GetFailureDetail(msgId); }

bool EmailProcessorAdapter::IsSending() const { return m_transport->isBusy(); }

// Takes the destination from the same function as settingsFromOptions, so a connection prepared
// ahead has the server, port and SSL choice of the next message unless the options change in
// between.
void EmailProcessorAdapter::PrepareNextConnection() { m_transport->prepareConnection(destinationFromOptions()); }

void EmailProcessorAdapter::StopSending() { m_transport->stopSending(); }

// Gives a maker, not an object: each call builds a new adapter with its own transport, and the
// caller owns it.
EmailProcessorFactory EmailProcessorAdapter::factory()
{
    return [](MessageDone done) -> std::unique_ptr<IEmailProcessor> {
        return std::make_unique<EmailProcessorAdapter>(std::move(done));
    };
}
