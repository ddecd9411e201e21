#pragma once
#include "uLQTScreenParse.h"
#include <QTime>
#include <array>
#include <memory>

// What one LQT conversation reads: the monitor's configuration and its archives. Each item keeps
// an "extracted" flag, so a retry on the same record reads only what is still missing.
class TLQTConfig {
public:
    TLQTConfig() { TLQTConfig::Clear(); }
    virtual ~TLQTConfig() = default;
    virtual void Clear() { Extracted.fill(false); }
    qint32 Model = 0;
    QString Location;
    QString CallbackPhone;
    QTime CallTime; // null when none
    bool CallEnabled = false;
    bool AutoDSM = false;
    // location, phone, call time, call enabled, clock mode
    std::array<bool, 5> Extracted{};
};

class TLQT2000Config : public TLQTConfig {
public:
    TLQT2000Config() { TLQT2000Config::Clear(); }
    void Clear() override { TLQTConfig::Clear(); ProbeTargetExtracted = false; }
    std::unique_ptr<TLQT2000ProbeTarget> ProbeTarget;
    bool ProbeTargetExtracted = false;
};

class TLQT3000Config : public TLQTConfig {
public:
    TLQT3000Config() { TLQT3000Config::Clear(); }
    void Clear() override { TLQTConfig::Clear(); ProbeTargetExtracted = false; }
    std::unique_ptr<TLQT3000ProbeTarget> ProbeTarget;
    bool ProbeTargetExtracted = false;
};

class TLQT4000Config : public TLQTConfig {
public:
    TLQT4000Config() { Model = 4000; TLQT4000Config::Clear(); }
    void Clear() override { TLQTConfig::Clear(); Extracted4000.fill(false); }
    std::unique_ptr<TLQT4000ProbeTarget> ProbeTarget;
    qint32 NumPumps = 0;
    qint32 PumpOffPeriod = 0;   // -1 for "?"
    qint32 PumpShutdownMode = 0; // -1 for "?"
    // probe target, pumps, off period, shutdown mode
    std::array<bool, 4> Extracted4000{};
};

// State 0 current, 1 prior; type 0 liquid (3000: water), 1 vapor (3000: product).
class TLQTArchives {
public:
    virtual ~TLQTArchives() = default;
    virtual quint8 AlarmFlag(int state, int type, int probe) const = 0;
    // Nothing in the server reads probe data from a monitor.
    virtual qint32 ProbeData(int probe) const { Q_UNUSED(probe); return 0; }
    virtual void Clear() = 0;
};

template <typename Alarms, int Types>
class TLQTAlarmArchives : public TLQTArchives {
public:
    quint8 AlarmFlag(int state, int type, int probe) const override
    {
        if (state < 0 || state > 1 || type < 0 || type > 1)
            return 0;
        const auto &a = Alarms_[state][type];
        return a && probe >= 1 && probe <= a->Count() ? a->Flags[probe] : 0;
    }
    void Clear() override
    {
        for (auto &s : Alarms_)
            for (auto &a : s)
                a.reset();
        for (auto &s : Fetched)
            s.fill(false);
    }
    std::array<std::array<std::unique_ptr<Alarms>, 2>, 2> Alarms_;
    std::array<std::array<bool, Types>, 2> Fetched{};
};

class TLQT2000Archives : public TLQTAlarmArchives<TLQT2000Alarms, 2> {};
class TLQT3000Archives : public TLQTAlarmArchives<TLQT3000Alarms, 2> {};

class TLQT4000Archives : public TLQTAlarmArchives<TLQT4000Alarms, 3> {
public:
    void Clear() override
    {
        TLQTAlarmArchives::Clear();
        for (auto &p : PumpAlarms)
            p.reset();
        AirInLines.reset();
        StdLeakTest.reset();
        PrecLeakTest.reset();
        LinePressure.fill(0);
        LineTime.fill(0);
        LineTarget.fill(0);
        // air in lines, standard test, precision test, line pressure, line time, line target
        Fetched4000.fill(false);
    }
    std::array<std::unique_ptr<TLQT4000PumpAlarms>, 2> PumpAlarms;
    std::unique_ptr<TLQT4000PumpAlarms> AirInLines;
    std::unique_ptr<TLQT4000LeakTest> StdLeakTest, PrecLeakTest;
    std::array<double, 5> LinePressure{};
    std::array<qint32, 5> LineTime{}, LineTarget{};
    std::array<bool, 6> Fetched4000{};
};
