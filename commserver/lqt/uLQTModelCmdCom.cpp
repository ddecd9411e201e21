// The configuration and archive reads of the LQT 2000, 3000 and 4000 command sets.
#include "StringTable.h"
#include "uLQTCmdCom.h"
#include "uStrings.h"
#include "unt_StatComModule.h"

namespace {
QString text(int n) { return StringTable::text(n); }
const QString kCRLF = QStringLiteral("\r\n");
constexpr int kAttempts = 10;

template <typename Config>
Config &configOf(TLQTConfig &config, const QString &failure)
{
    auto *c = dynamic_cast<Config *>(&config);
    if (!c)
        throw ENonFatalError(failure);
    return *c;
}

template <typename Archives>
Archives &archivesOf(TLQTArchives &archives, const QString &failure)
{
    auto *a = dynamic_cast<Archives *>(&archives);
    if (!a)
        throw ENonFatalError(failure);
    return *a;
}
}

// The 2000 and 3000 share their steps; only records, texts and tags differ.
template <typename Config, typename Parser>
static void smallModelConfig(TLQTCmdCom &set, TStatComModule *owner, TLQTConfig &config, const QString &classFailure,
                             const QString &failure, const std::function<void(TLQTConfig &)> &baseGetConfig)
{
    owner->SetTaskStepCount(6);
    Config &c = configOf<Config>(config, classFailure);
    owner->SetTaskStepCount(7);
    QString last;
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        try {
            baseGetConfig(c);
            if (!c.ProbeTargetExtracted) {
                owner->AddStatus(text(64766), stVerbose);
                c.ProbeTarget = Parser::ExtractProbeTarget(set.LastResponse);
                owner->IncTaskStepNo();
                owner->AddStatus(QStringLiteral("  ") + text(64773), stVerbose);
            }
            c.ProbeTargetExtracted = true;
            return;
        } catch (const Exception &e) {
            owner->AddStatus(QStringLiteral("  ") + text(64758), stVerbose);
            last = e.Message();
        }
    }
    throw ENonFatalError(failure + kCRLF + last);
}

template <typename Archives, typename AlarmType, typename Parser>
static void smallModelArchives(TLQTCmdCom &set, TStatComModule *owner, TLQTArchives &archives, int statusFormat,
                               bool countSteps, const QString &tag, const std::function<void(TLQTArchives &)> &baseGetArchives)
{
    owner->SetTaskStepCount(4);
    AlarmType selector;
    Archives &a = archivesOf<Archives>(archives, text(64750) + tag);
    bool ok = false;
    QString errors;
    for (int attempt = 0; attempt < kAttempts && !ok; ++attempt) {
        ok = true;
        errors.clear();
        try {
            baseGetArchives(a);
        } catch (const Exception &e) {
            ok = false;
            errors += QLatin1Char(' ') + e.Message();
        }
        for (int type = 0; type <= 1; ++type)
            for (int state = 0; state <= 1; ++state) {
                try {
                    selector.State = quint8(state);
                    selector.Type = quint8(type);
                    owner->AddStatusFmt(text(statusFormat), {selector.StateText(), selector.TypeText()}, stVerbose);
                    a.Alarms_[state][type] = Parser::ExtractAlarms(set.LastResponse, selector);
                    a.Fetched[state][type] = true;
                    if (countSteps)
                        owner->IncTaskStepNo();
                    owner->AddStatus(QStringLiteral("  ") + text(64773), stVerbose);
                } catch (const Exception &e) {
                    owner->AddStatus(QStringLiteral("  ") + text(64758), stVerbose);
                    ok = false;
                    errors += QLatin1Char(' ') + e.Message();
                }
            }
    }
    if (!ok)
        throw ENonFatalError(text(64740) + tag + kCRLF + errors);
}

void TLQT2000CmdCom::GetConfig(TLQTConfig &config)
{
    smallModelConfig<TLQT2000Config, TLQT2000Parser>(
        *this, m_owner, config, QStringLiteral("Bad LQTConfig Class. [LQT2000CmdCom.GetConfig]"),
        text(64767) + QStringLiteral("  [LQT2000CmdCom.GetConfig]"), [this](TLQTConfig &c) { TLQTCmdCom::GetConfig(c); });
}

void TLQT2000CmdCom::GetArchives(TLQTArchives &archives)
{
    smallModelArchives<TLQT2000Archives, TLQTAlarmType, TLQT2000Parser>(
        *this, m_owner, archives, 64739, true, QStringLiteral(" [LQT2000CmdCom.GetArchives]"),
        [this](TLQTArchives &a) { TLQTCmdCom::GetArchives(a); });
}

void TLQT3000CmdCom::GetConfig(TLQTConfig &config)
{
    smallModelConfig<TLQT3000Config, TLQT3000Parser>(
        *this, m_owner, config, text(64748) + QStringLiteral(" [LQT3000CmdCom.GetConfig]"),
        text(64749) + QStringLiteral("  [LQT3000CmdCom.GetConfig]"), [this](TLQTConfig &c) { TLQTCmdCom::GetConfig(c); });
}

void TLQT3000CmdCom::GetArchives(TLQTArchives &archives)
{
    smallModelArchives<TLQT3000Archives, TLQT3000AlarmType, TLQT3000Parser>(
        *this, m_owner, archives, 64741, false, QStringLiteral(" [LQT3000CmdCom.GetArchives]"),
        [this](TLQTArchives &a) { TLQTCmdCom::GetArchives(a); });
}

void TLQT4000CmdCom::GetConfig(TLQTConfig &config)
{
    m_owner->SetTaskStepCount(9);
    TLQT4000Config &c = configOf<TLQT4000Config>(config, text(64748) + QStringLiteral(" [LQT4000CmdCom.GetConfig]"));
    m_owner->SetTaskStepCount(10);
    struct Item {
        int statusText;
        std::function<void()> read;
    };
    const QString &r = LastResponse;
    const Item items[] = {
        {64766, [&] { c.ProbeTarget = TLQT4000Parser::ExtractProbeTarget(r); }},
        {64736, [&] { c.NumPumps = TLQT4000Parser::ExtractNumPumps(r); }},
        {64737, [&] { c.PumpOffPeriod = TLQT4000Parser::ExtractPumpOffPeriod(r); }},
        {64738, [&] { c.PumpShutdownMode = TLQT4000Parser::ExtractPumpShutdownMode(r); }},
    };
    QString errors;
    int counted = 0;
    while (counted < kAttempts) {
        errors.clear();
        bool ok = true;
        try {
            TLQTCmdCom::GetConfig(c);
        } catch (const Exception &) {
            ok = false;
            retried(errors);
        }
        for (int i = 0; i < 4; ++i) {
            if (c.Extracted4000[i])
                continue;
            try {
                status(items[i].statusText);
                items[i].read();
                m_owner->IncTaskStepNo();
                status(QStringLiteral("  ") + text(64773));
                c.Extracted4000[i] = true;
            } catch (const Exception &) {
                ok = false;
                retried(errors);
            }
        }
        if (ok)
            return;
        ++counted;
    }
    throw ENonFatalError(text(64767) + QStringLiteral("  [LQT4000CmdCom.GetConfig]") + kCRLF + errors);
}

void TLQT4000CmdCom::GetArchives(TLQTArchives &archives)
{
    m_owner->SetTaskStepCount(11);
    TLQTAlarmType selector;
    TLQT4000Archives &a = archivesOf<TLQT4000Archives>(archives, text(64750) + QStringLiteral(" [LQT4000CmdCom.GetArchives]"));
    const QString &r = LastResponse;
    bool ok = false;
    QString errors;
    auto item = [&](const std::function<void()> &work) {
        try {
            work();
            m_owner->IncTaskStepNo();
            status(QStringLiteral("  ") + text(64773));
        } catch (const Exception &) {
            ok = false;
            retried(errors);
        }
    };
    auto alarmStatus = [&] { m_owner->AddStatusFmt(text(64739), {selector.StateText(), selector.TypeText()}, stVerbose); };
    for (int attempt = 0; attempt < kAttempts && !ok; ++attempt) {
        errors.clear();
        ok = true;
        try {
            TLQTCmdCom::GetArchives(a);
        } catch (const Exception &) {
            ok = false;
            retried(errors);
        }
        for (int type = 0; type <= 1; ++type)
            for (int state = 0; state <= 1; ++state)
                if (!a.Fetched[state][type])
                    item([&] {
                        selector = TLQTAlarmType(quint8(state), quint8(type));
                        alarmStatus();
                        a.Alarms_[state][type] = TLQT4000Parser::ExtractAlarms(r, selector);
                        a.Fetched[state][type] = true;
                    });
        if (!a.Fetched4000[0])
            item([&] {
                selector = TLQTAlarmType(0, 3);
                alarmStatus();
                a.AirInLines = TLQT4000Parser::ExtractPumpAlarms(r, selector);
                a.Fetched4000[0] = true;
            });
        for (int state = 0; state <= 1; ++state)
            if (!a.Fetched[state][2])
                item([&] {
                    selector = TLQTAlarmType(quint8(state), 2);
                    alarmStatus();
                    a.PumpAlarms[state] = TLQT4000Parser::ExtractPumpAlarms(r, selector);
                    a.Fetched[state][2] = true;
                });
        struct Step {
            int flag, statusText;
            std::function<void()> read;
        };
        const Step steps[] = {
            {2, 64742, [&] { a.PrecLeakTest = TLQT4000Parser::ExtractPrecLeakTest(r); }},
            {1, 64743, [&] { a.StdLeakTest = TLQT4000Parser::ExtractStdLeakTest(r); }},
            {3, 64744, [&] { a.LinePressure = TLQT4000Parser::ExtractLinePressure(r); }},
            {4, 64745, [&] { a.LineTime = TLQT4000Parser::ExtractLineTime(r); }},
            {5, 64746, [&] { a.LineTarget = TLQT4000Parser::ExtractLineTarget(r); }},
        };
        for (const Step &s : steps)
            if (!a.Fetched4000[s.flag])
                item([&] {
                    status(s.statusText);
                    s.read();
                    a.Fetched4000[s.flag] = true;
                });
    }
    if (!ok)
        throw ENonFatalError(text(64740) + QStringLiteral(" [LQT4000CmdCom.GetArchives]") + kCRLF + errors);
}
