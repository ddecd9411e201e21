#pragma once
#include "IEmailProcessor.h"
#include "TransportTypes.h"
#include <memory>

class frmEmailProcessor;

// The sending window as the sender sees it, over the transport's frmEmailProcessor: the sender's
// records become the transport's message, and the options of the moment its settings.
class EmailProcessorAdapter : public IEmailProcessor {
public:
    explicit EmailProcessorAdapter(MessageDone done);
    ~EmailProcessorAdapter() override;

    bool SendMessage(qint32 msgId, const collRecepientListInfo &recipients, const collAlarmListInfo &alarms,
                     const MessageHeaderRecord &header, const MessageGroupRecord &groups) override;
    bool TestServer(const QString &serverAddress, qint32 port) override;
    QString GetLastESMTPErrorMsg() const override;
    QStringList GetRefusedRecipients(qint32 msgId) const override;
    QString GetFailureDetail(qint32 msgId) const override;
    bool IsSending() const override;
    void PrepareNextConnection() override;
    void StopSending() override;
    void SetMessageId(qint32 msgId, const QByteArray &messageId) override;

    frmEmailProcessor &transport() { return *m_transport; }

    // The transport's settings from gEmailOptions(), the first body line from text 6020. The wait
    // for the reply to the end of the data is RFC 5321's ten minutes; only the test hook
    // OMBRIX_TEST_SMTP_DATA_END_MS (milliseconds, 1 to 600000) shortens it.
    static MailTransport::TransportSettings settingsFromOptions();
    static MailTransport::OutgoingMessage outgoing(qint32 msgId, const collRecepientListInfo &recipients,
                                                   const collAlarmListInfo &alarms, const MessageHeaderRecord &header,
                                                   const MessageGroupRecord &groups);
    // What the program installs with EmailProcessorRegistry::setFactory.
    static EmailProcessorFactory factory();

private:
    std::unique_ptr<frmEmailProcessor> m_transport;
    qint32 m_messageIdOf = 0; // the message m_messageId is for
    QByteArray m_messageId;
};
