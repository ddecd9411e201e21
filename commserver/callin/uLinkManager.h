#pragma once
#include <QObject>
#include <QString>
#include <functional>
#include <memory>

// The outside LonWorks link manager ("SLTALink Manager"): found by a program-path setting,
// restarted with its auto-answer setting on or off, and sending status messages (1: a call is
// up, 8: the call ended) with a text.
class ILinkManager {
public:
    virtual ~ILinkManager() = default;
    // Stops the program, writes the auto-answer setting, starts it again.
    virtual void SetAutoAnswer(bool on) = 0;
    std::function<void(int status, const QString &text)> OnStatus;
};

namespace uLinkManager {
// The program of the settings (section "SLTALink": "ProgramPath", "AutoAnswer"); its status
// messages are the lines "<status> <text>" it writes on its output.
std::unique_ptr<ILinkManager> createProcess();
}
