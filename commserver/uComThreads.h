#pragma once
#include <QByteArray>
#include <QPointer>
#include <QThread>
#include <functional>

class TStatComModule;

// DirectSend and DirectZtSend hand their packet to a short-lived thread and return; the thread
// runs the work on the main thread, where all communication happens, and frees itself.
class TSendThread : public QThread {
    Q_OBJECT
public:
    TSendThread(const QByteArray &packet, TStatComModule *module);
    ~TSendThread() override;
    QByteArray Packet;
    QPointer<TStatComModule> Module;
    // Tells every running send thread to skip its work and waits until all have ended.
    static void FinishAll();
    static int RunningCount();
    // Work waiting for the send in progress to end.
    static int QueuedCount();

protected:
    void run() override;
    // The work on the main thread, made of copies so that it may run after the thread has ended.
    virtual std::function<void()> Job() const = 0;

private:
    void work();
};

class TDirectSendThread : public TSendThread {
    Q_OBJECT
public:
    using TSendThread::TSendThread;

protected:
    std::function<void()> Job() const override;
};

class TDirectZtSendThread : public TSendThread {
    Q_OBJECT
public:
    using TSendThread::TSendThread;
    // Splits a console command ("i20100") into its code ("201") and item ("00").
    static void SplitCommand(const QByteArray &packet, QString &code, QString &item);

    static void SendCommand(TStatComModule *module, const QByteArray &packet);

protected:
    std::function<void()> Job() const override;
};
