#include "uComThreads.h"
#include "IZtReplyBuilder.h"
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
}

TSendThread::TSendThread(const QByteArray &packet, TStatComModule *module) : Packet(packet), Module(module)
{
    running().insert(this);
    connect(this, &QThread::finished, this, &QObject::deleteLater);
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
    try {
        SendCommand();
    } catch (...) {
        qCInfo(lcSendThreads).noquote()
            << uExceptions::routineText(QStringLiteral("function"), QString::fromLatin1(metaObject()->className()) + QStringLiteral(".SendCommand"),
                                        uExceptions::currentMessage());
    }
}

void TSendThread::FinishAll()
{
    finishing = true;
    for (TSendThread *t : running())
        t->requestInterruption();
    while (!running().isEmpty()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    finishing = false;
}

int TSendThread::RunningCount() { return int(running().size()); }

void TDirectSendThread::SendCommand()
{
    if (Module)
        Module->DirectSend(Packet);
}

void TDirectZtSendThread::SplitCommand(const QByteArray &packet, QString &code, QString &item)
{
    const QString p = QString::fromLatin1(packet);
    const int i = int(p.indexOf(QLatin1Char('i')));
    const QString afterI = i < 0 ? QString() : p.mid(i + 1);
    code = afterI.left(3);
    item = p.size() < 6 ? QStringLiteral("00") : afterI.mid(3, 4);
}

void TDirectZtSendThread::SendCommand()
{
    if (!Module)
        throw Exception(QStringLiteral("No communication module."));
    QString code, item;
    SplitCommand(Packet, code, item);
    Module->ZtCommand(code, item);
    if (Module->OnDirectZtReturn) {
        if (!Module->CommandParser)
            throw Exception(QStringLiteral("No console reply builder."));
        QString reply;
        Module->CommandParser->BuildZtResponse(code, 2, reply);
        if (!Module->DirectAbort)
            Module->OnDirectZtReturn(reply.toLatin1());
    }
}
