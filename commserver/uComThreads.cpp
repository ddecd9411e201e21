/*
 * Each send object starts a thread whose sole task is to pass the work back to the main thread, so
 * the caller can return at once while the module is used from one thread. There work() asks the
 * subclass for a self-contained job and runs it, or queues it when another job is in progress. The
 * set of live objects, the queue and the finishing flag are shared by all sends. An object leaves
 * the set when its destructor runs, and that is what FinishAll waits for.
 */
#include "uComThreads.h"
#include "IZtReplyBuilder.h"
#include "uErrorLog.h"
#include "uExceptions.h"
#include "unt_StatComModule.h"
#include <QCoreApplication>
#include <QLoggingCategory>
#include <QSet>
#include <atomic>

Q_LOGGING_CATEGORY(lcSendThreads, "ombrix.commserver.threads")

namespace {
QSet<TSendThread *> &running()
{
    static QSet<TSendThread *> s;
    return s;
}
std::atomic_bool finishing{false};
// One send at a time: work that arrives while a send waits for its reply runs after it, in order.
bool inWork = false;
QList<std::pair<QString, std::function<void()>>> &pending()
{
    static QList<std::pair<QString, std::function<void()>>> p;
    return p;
}

// Catches everything, because an exception leaving a job would reach the Qt event loop and leave
// inWork set, after which later sends would only queue up.
void runJob(const QString &className, const std::function<void()> &job)
{
    try {
        job();
    } catch (...) {
        const QString text = uExceptions::routineText(QStringLiteral("function"), className + QStringLiteral(".SendCommand"),
                                                      uExceptions::currentMessage());
        qCInfo(lcSendThreads).noquote() << text;
        const Exception e(text);
        uErrorLog::LogError(0, QStringLiteral("uComThreads"), className + QStringLiteral(".SendCommand"),
                            QStringLiteral("The command was not answered."), &e);
    }
}
}

TSendThread::TSendThread(const QByteArray &packet, TStatComModule *module) : Packet(packet), Module(module)
{
    running().insert(this);
    connect(this, &QThread::finished, this, &QObject::deleteLater);
    // The subclass part is not constructed yet. When the object is created on the main thread,
    // work() and its virtual Job() call must wait for the event loop, so they come after
    // construction.
    start();
}

TSendThread::~TSendThread() { running().remove(this); }

void TSendThread::run()
{
    // Nothing runs here but the hand-over: the work is done by the main thread.
    QMetaObject::invokeMethod(QCoreApplication::instance(), [this] { work(); }, Qt::BlockingQueuedConnection);
}

void TSendThread::work()
{
    if (isInterruptionRequested() || finishing)
        return;
    const QString className = QString::fromLatin1(metaObject()->className());
    // Reached when the running job processes events while it waits. Queuing a job lets this thread
    // end without waiting for its turn.
    if (inWork) {
        pending().append({className, Job()});
        return;
    }
    inWork = true;
    runJob(className, Job());
    while (!pending().isEmpty() && !finishing) {
        const auto next = pending().takeFirst();
        runJob(next.first, next.second);
    }
    // Jobs are left here only when finishing stopped the loop; they are dropped unrun.
    pending().clear();
    inWork = false;
}

int TSendThread::QueuedCount() { return int(pending().size()); }

void TSendThread::FinishAll()
{
    finishing = true;
    for (TSendThread *t : running())
        t->requestInterruption();
    while (!running().isEmpty()) {
        // Delivers the hand-overs on which the threads are blocked. Deferred deletes are then sent
        // explicitly, since processEvents may leave them for an outer loop and the set would never
        // empty.
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    finishing = false;
}

int TSendThread::RunningCount() { return int(running().size()); }

std::function<void()> TDirectSendThread::Job() const
{
    return [module = Module, packet = Packet] {
        if (module)
            module->DirectSend(packet);
    };
}

void TDirectZtSendThread::SplitCommand(const QByteArray &packet, QString &code, QString &item)
{
    const QString p = QString::fromLatin1(packet);
    const int i = int(p.indexOf(QLatin1Char('i')));
    const QString afterI = i < 0 ? QString() : p.mid(i + 1);
    code = afterI.left(3);
    // The length test counts the whole packet: "i201" gives item "00", while "i2010112" gives
    // "0112".
    item = p.size() < 6 ? QStringLiteral("00") : afterI.mid(3, 4);
}

std::function<void()> TDirectZtSendThread::Job() const
{
    return [module = Module, packet = Packet] { SendCommand(module.data(), packet); };
}

void TDirectZtSendThread::SendCommand(TStatComModule *module, const QByteArray &packet)
{
    if (!module)
        throw Exception(QStringLiteral("No communication module."));
    QString code, item;
    SplitCommand(packet, code, item);
    module->ZtCommand(code, item);
    if (module->OnDirectZtReturn) {
        if (!module->CommandParser)
            throw Exception(QStringLiteral("No console reply builder."));
        QString reply;
        module->CommandParser->BuildZtResponse(code, 2, reply);
        // Read after the command and the build, so an abort set during either holds back the
        // reply.
        if (!module->DirectAbort)
            module->OnDirectZtReturn(reply.toLatin1());
    }
}
