#pragma once
#include <QString>

class ComStatusLog;
class Link;
class RequestEngineHost;
class RequestQueue;
struct EngineRules;
struct RequestEngineState;

// What the engine's parts (the modem dialogue, the failure rules) may ask of the request engine.
class EngineCore {
public:
    virtual ~EngineCore() = default;

    virtual RequestEngineState &state() = 0;
    virtual RequestEngineHost &host() = 0;
    virtual RequestQueue &queue() = 0;
    virtual Link *link() const = 0;
    virtual ComStatusLog &statusLog() = 0;
    virtual const EngineRules &rules() const = 0;
    // Seconds without a complete reply before the head request times out (while dialling: longer).
    virtual int replyTimeLimit() const = 0;

    // A line of the connection list.
    virtual void print(const QString &line) = 0;
    virtual void addRequests(int requestType, const QString &commands) = 0;
    virtual void sendNextRequest() = 0;
    virtual void logAndDisplayError(const QString &procedure, const QString &text) = 0;
    virtual void connectError(const QString &text) = 0;
    // A modem reported CONNECT.
    virtual void linkEstablished() = 0;
    // Closes the link (a modem is hung up first).
    virtual void closeLink() = 0;
    virtual void stopTimer() = 0;
    // Hang-up and end of the program after the last reply time-out.
    virtual void terminate() = 0;
    // The console behind a site box gave no first reply after the box came on line.
    virtual void boxFirstReplyFailed() = 0;
};
