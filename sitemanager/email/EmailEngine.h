#pragma once
#include <QList>
#include <QString>
#include <QtGlobal>
#include <functional>
#include <memory>

// What the site manager calls on the e-mail sender's clsSenderApi object. Every call gives the
// sender's answer, or `failed` with the reason when the call itself did not get through (the
// sender's process is gone, the bus refused it).
class ISenderApi {
public:
    struct Answer {
        bool failed = false;
        qint32 value = 0;
        QString error;
        // PushAlarm refused: the alarms of the document (positions from 0) that the sender's
        // database refused; none of the document was stored. Empty for a refusal that is final
        // (e-mail off).
        QList<qint32> notStored;
    };
    virtual ~ISenderApi() = default;
    virtual Answer PushAlarm(const QString &xmlParams) = 0;
    virtual Answer SendPendingMessages() = 0;
    virtual Answer ConfigLock() = 0;
    virtual Answer ConfigRelease() = 0;
    // ConfigRelease sent without waiting for its answer: after a lock call that broke, to free a
    // lock the sender may have taken all the same (it frees only a client's lock).
    virtual void ConfigReleaseUnanswered() { ConfigRelease(); }
    virtual Answer TestServer(const QString &xmlParams) = 0;
    virtual Answer ClearCurrentLog(const QString &xmlParams) = 0;
    virtual Answer ClearSelectedEntry(const QString &xmlParams) = 0;
};

// The site manager's one e-mail sender object, created at the start of the start-up work and kept
// until the program ends, with the two result values read from it once.
namespace EmailEngine {
inline const QString kProgId = QStringLiteral("ombrix_eMS.clsSenderApi");

// The object; null until ConnectToEmailEngine has run.
ISenderApi *object();
qint32 EmailRetStatFailed();
qint32 EmailRetStatOK();

// Creates the object (its own ombrix_eMS process), reads RetStatFailed and RetStatOK and calls
// Connect. When it cannot be created (or its first calls fail) the program ends with "Could not
// create the instance for: ombrix_eMS.clsSenderApi". When it is already set: ShowEmailAlreadyConnected.
void ConnectToEmailEngine();
void ShowEmailAlreadyConnected();

// Releases the object (its sender process ends); the program's end does it.
void Release();

// The sender program (default: ombrix_eMS beside this program) and its start time limit.
void setSenderProgram(const QString &program);
// Puts an object of the caller's in place (tests that inject a fault), with its two values.
void setObject(std::unique_ptr<ISenderApi> object, qint32 retStatFailed = 0, qint32 retStatOK = 1);

}
