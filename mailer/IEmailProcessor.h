#pragma once
#include "MessageRecords.h"
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

class QWidget;

// The sending window frmEmailProcessor as the sender's frame sees it: the transport plugs in here.
// It is made once when the sender's windows load (EmailProcessorFactory) and lives until they unload.
class IEmailProcessor {
public:
    virtual ~IEmailProcessor() = default;
    // Starts sending one message; false when still busy with another (then nothing is done and no
    // result follows). Otherwise the result comes exactly once through the MessageDone callback,
    // possibly before SendMessage returns. The transport reads the options itself (gEmailOptions()).
    virtual bool SendMessage(qint32 msgId, const collRecepientListInfo &recipients, const collAlarmListInfo &alarms,
                             const MessageHeaderRecord &header, const MessageGroupRecord &groups) = 0;
    // The Message-ID the message of that id goes with (the same at each of its tries), told before
    // its SendMessage; without one a message gets a new Message-ID.
    virtual void SetMessageId(qint32 msgId, const QByteArray &messageId) { Q_UNUSED(msgId); Q_UNUSED(messageId); }
    // True when a TCP connection to the address and port could be made.
    virtual bool TestServer(const QString &serverAddress, qint32 port) = 0;
    // The last failure text of the outside mail library.
    virtual QString GetLastESMTPErrorMsg() const = 0;
    // Another message follows the one just ended: its connection may be opened now.
    virtual void PrepareNextConnection() {}
    // The recipients the server refused in a message that was sent (result 0) or may have been (5), each as
    // "address (reply)"; empty when all were taken.
    virtual QStringList GetRefusedRecipients(qint32 msgId) const { Q_UNUSED(msgId); return {}; }
    // Why a message failed (results 2, 3 and 5), when the transport can say more than its code.
    virtual QString GetFailureDetail(qint32 msgId) const { Q_UNUSED(msgId); return {}; }
    // A message is under way.
    virtual bool IsSending() const { return false; }
    // Ends the message under way at once, its result reported through MessageDone: the known one,
    // 5 when its final "." went out unanswered (it may have been delivered), 3 when it was cut
    // before that (it was not delivered).
    virtual void StopSending() {}
    // The window behind it (hidden), or null: unloaded with the sender's other windows.
    virtual QWidget *window() { return nullptr; }
};

// The result of one message: message id and result code (0 sent, 1 recipient list, 2 connection,
// 3 stopped, 4 library error, 5 outcome unknown).
using MessageDone = std::function<void(qint32 msgId, qint32 resultCode)>;

// Makes the sending window; the program installs the transport's factory before the windows load.
using EmailProcessorFactory = std::function<std::unique_ptr<IEmailProcessor>(MessageDone done)>;
namespace EmailProcessorRegistry {
void setFactory(EmailProcessorFactory factory);
const EmailProcessorFactory &factory();
}
