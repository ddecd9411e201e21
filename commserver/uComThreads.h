#pragma once
#include <QByteArray>
#include <QPointer>
#include <QThread>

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

protected:
    void run() override;
    virtual void SendCommand() = 0;

private:
    void work();
};

class TDirectSendThread : public TSendThread {
    Q_OBJECT
public:
    using TSendThread::TSendThread;

protected:
    void SendCommand() override;
};

class TDirectZtSendThread : public TSendThread {
    Q_OBJECT
public:
    using TSendThread::TSendThread;
    // Splits a console command ("i20100") into its code ("201") and item ("00").
    static void SplitCommand(const QByteArray &packet, QString &code, QString &item);

protected:
    void SendCommand() override;
};
