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
    // Reads the version and the configuration ("P", "S") and stores them.
    virtual void RetrieveConfig() = 0;
    // Reads the configuration and the archives ("S") and stores both.
    virtual void RetrieveArchives() = 0;
};

namespace uNRVLineSide {
using Factory = std::function<std::unique_ptr<INRVLineSide>(TStatComModule *owner, TNRVTextInterface *textInterface)>;
// The line-side command set that transparent mode creates: the LQT 4000 set unless replaced.
void setFactory(Factory factory);
std::unique_ptr<INRVLineSide> create(TStatComModule *owner, TNRVTextInterface *textInterface);
}
