#pragma once
#include "uExceptions.h"
#include <QDateTime>
#include <QStringList>
#include <array>
#include <memory>

// The printed reports of the LQT line and pump monitors: every value is found by a keyword and a
// column in the report text. The parsers keep no state; records returned belong to the caller.
OMBRIX_EXCEPTION(EParseError, ENonFatalError)
OMBRIX_EXCEPTION(ENoDataError, ENonFatalError)

// Which alarm field a routine reads: state 0 current, 1 prior; type 0 liquid, 1 vapor, 2 pumps,
// 3 air in lines.
class TLQTAlarmType {
public:
    TLQTAlarmType(quint8 state = 0, quint8 type = 0) : State(state), Type(type) {}
    virtual ~TLQTAlarmType() = default;
    quint8 State;
    quint8 Type;
    QString StateText() const;
    virtual QString TypeText() const;
};

// The 3000 names its two probe alarms water and product.
class TLQT3000AlarmType : public TLQTAlarmType {
public:
    using TLQTAlarmType::TLQTAlarmType;
    QString TypeText() const override;
};

// Arrays are indexed from 1 as the reports number probes and lines; element 0 is unused.
struct TLQTProbeTarget {
    virtual ~TLQTProbeTarget() = default;
    virtual int Count() const = 0;
    std::array<qint32, 9> Targets{}; // -1 for "NA"
};
struct TLQT2000ProbeTarget : TLQTProbeTarget { int Count() const override { return 4; } };
struct TLQT3000ProbeTarget : TLQTProbeTarget { int Count() const override { return 8; } };
struct TLQT4000ProbeTarget : TLQTProbeTarget { int Count() const override { return 8; } };

// A flag is 2 when the probe or line is named in the alarm field, else 0.
struct TLQTAlarms {
    virtual ~TLQTAlarms() = default;
    virtual int Count() const = 0;
    std::array<quint8, 9> Flags{};
};
struct TLQT2000Alarms : TLQTAlarms { int Count() const override { return 4; } };
struct TLQT3000Alarms : TLQTAlarms { int Count() const override { return 8; } };
struct TLQT4000Alarms : TLQTAlarms { int Count() const override { return 8; } };
struct TLQT4000PumpAlarms : TLQTAlarms { int Count() const override { return 4; } };

// A null date-time stands for "no data".
struct TLQT4000LeakTest {
    std::array<QDateTime, 5> Dates;
};

class TLQTParser {
public:
    virtual ~TLQTParser() = default;
    static QStringList SplitLines(const QString &reply);
    static QString ExtractField(const QString &reply, const QString &keyword, int width);
    static QString ExtractAlarmField(const QString &reply, const TLQTAlarmType &alarmType);
    static QDateTime ParseDateTime(const QString &value);
    static QDateTime ExtractDateTime(const QString &reply);
    static QString ExtractVersion(const QString &reply);
    static int ExtractStatus(const QString &reply);
    static QString ExtractLocation(const QString &reply) { return ExtractField(reply, QStringLiteral("LOCATION"), 10); }
    static QString ExtractCallbackPhone(const QString &reply) { return ExtractField(reply, QStringLiteral("PHONE #"), 11); }
    // The call-back time of day; a null time when there is none (or it cannot be read).
    static QTime ExtractCallTime(const QString &reply);
    static bool ExtractCallEnabled(const QString &reply);
    static bool ExtractAutoDSM(const QString &reply);
    static qint32 ExtractTargetByNum(const QString &line, int n);
    static quint8 AlarmFlag(const QString &field, int n);

    // Shared by the model routines: the first line holding a keyword (-1 when none); the line
    // below line i (a keyword on the last line has none: the list's index error); a decimal
    // integer (EConvertError otherwise).
    static int FirstLineWith(const QStringList &lines, const QString &keyword);
    static const QString &NextLine(const QStringList &lines, int i);
    static qint32 ToInt(const QString &text);
};

class TLQT2000Parser : public TLQTParser {
public:
    static std::unique_ptr<TLQT2000ProbeTarget> ExtractProbeTarget(const QString &reply);
    static std::unique_ptr<TLQT2000Alarms> ExtractAlarms(const QString &reply, const TLQTAlarmType &alarmType);
};

class TLQT3000Parser : public TLQTParser {
public:
    static std::unique_ptr<TLQT3000ProbeTarget> ExtractProbeTarget(const QString &reply);
    static std::unique_ptr<TLQT3000Alarms> ExtractAlarms(const QString &reply, const TLQT3000AlarmType &alarmType);
};

class TLQT4000Parser : public TLQTParser {
public:
    static std::unique_ptr<TLQT4000ProbeTarget> ExtractProbeTarget(const QString &reply);
    static int ExtractNumPumps(const QString &reply);
    static int ExtractPumpOffPeriod(const QString &reply);
    static int ExtractPumpShutdownMode(const QString &reply);
    static std::unique_ptr<TLQT4000Alarms> ExtractAlarms(const QString &reply, const TLQTAlarmType &alarmType);
    static std::unique_ptr<TLQT4000PumpAlarms> ExtractPumpAlarms(const QString &reply, const TLQTAlarmType &alarmType);
    static std::unique_ptr<TLQT4000LeakTest> ExtractStdLeakTest(const QString &reply);
    static std::unique_ptr<TLQT4000LeakTest> ExtractPrecLeakTest(const QString &reply);
    // Index 1 to 4 filled; -1 for "NA".
    static std::array<double, 5> ExtractLinePressure(const QString &reply);
    static std::array<qint32, 5> ExtractLineTime(const QString &reply);
    static std::array<qint32, 5> ExtractLineTarget(const QString &reply);
};
