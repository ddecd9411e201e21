#pragma once
#include <QByteArray>
#include <functional>
#include <memory>

class TStatComModule;
class TNRVTextInterface;

// The line side of an NRV 9000 (an LQT 4000 monitor) as the NRV command set drives it in
// transparent mode: the one-letter commands that need no report parsing.
class INRVLineSide {
public:
    virtual ~INRVLineSide() = default;
    // Sets the line side to the computer's clock ("P", "C", date, "D", time).
    virtual void SetClock() = 0;
    virtual void SetAutoDSM(bool on) = 0;
    virtual void TestPumps() = 0;
    virtual void ResetAlarms() = 0;
    // "S", then "X": leaves the station (and the transparent mode).
    virtual void ExitStation() = 0;
};

// The plain sends over the NRV text interface's raw line.
class TNRVLineSends : public INRVLineSide {
public:
    TNRVLineSends(TStatComModule *owner, TNRVTextInterface *textInterface) : m_owner(owner), m_text(textInterface) {}
    void SetClock() override;
    void SetAutoDSM(bool on) override;
    void TestPumps() override;
    void ResetAlarms() override;
    void ExitStation() override;

private:
    QByteArray send(const QByteArray &text);
    void repeatUntil(const QByteArray &command, const QByteArray &success, const QString &failure);
    TStatComModule *m_owner;
    TNRVTextInterface *m_text;
};

namespace uNRVLineSide {
using Factory = std::function<std::unique_ptr<INRVLineSide>(TStatComModule *owner, TNRVTextInterface *textInterface)>;
// The line-side command set that transparent mode creates; TNRVLineSends unless replaced.
void setFactory(Factory factory);
std::unique_ptr<INRVLineSide> create(TStatComModule *owner, TNRVTextInterface *textInterface);
}
