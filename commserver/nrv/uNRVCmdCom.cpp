/*
 * Turns named tasks into station commands and hands the replies back as typed results. The path
 * runs from action, which looks up a task's commands for the stored version, through
 * PerformNRVAction, which sends each command to its objects, to RetryCommand, which does the
 * sending. Callers then pick out single replies or pass the whole set to the data module for
 * storing. Clock and daylight writes must be enclosed by EnterSetupMode and ExitSetupMode. Version
 * 9000 also has a line side, reached through withTransparentMode, which holds m_lineSide just for
 * the work it is given.
 */
#include "uNRVCmdCom.h"
#include "StringTable.h"
#include "dm_NRVCom.h"
#include "uExceptions.h"
#include "uNRVLineSide.h"
#include "uErrorLog.h"
#include "uNRVTextInterface.h"
#include "uStrings.h"
#include "unt_DateUtils.h"
#include "unt_StatComModule.h"
#include <QThread>

using uStrings::Fmt;

namespace {
QString text(int n) { return StringTable::text(n); }

// Runs work; any failure becomes E with the text, CR LF and the cause.
template <typename E, typename F>
auto wrapped(const QString &message, F &&work) -> decltype(work())
{
    // The catch takes in EComAbort too, so a caller of wrapped work sees E whatever was thrown
    // inside. currentMessage takes no argument and depends on the exception being handled, so it
    // has to be called within the catch block.
    try {
        return work();
    } catch (...) {
        throw E(message + QLatin1String(CRLF) + uExceptions::currentMessage());
    }
}
}

TNRVCmdCom::TNRVCmdCom(TStatComModule *owner, TNRVTextInterface *textInterface, TdmNRVCom *dataModule, int statDefNo)
    : TCmdCom(owner, textInterface, dataModule), m_text(textInterface), m_data(dataModule), m_station(owner),
      m_statDefNo(statDefNo)
{
}

// Defaulted here rather than in the header because destroying the unique_ptr m_lineSide needs the
// complete type INRVLineSide, which this file includes.
TNRVCmdCom::~TNRVCmdCom() = default;

QString TNRVCmdCom::tag(const QString &routine, bool twoBlanks) const
{
    // TagName is virtual, so shared code reports the class in use: on a Halvix station,
    // tag("GetClock") gives " [HalvixCmdCom.GetClock]".
    return (twoBlanks ? QStringLiteral("  [") : QStringLiteral(" [")) + TagName() + QLatin1Char('.') + routine + QLatin1Char(']');
}

QString TNRVCmdCom::code() const { return QString::fromLatin1(m_station->SecurityCode).trimmed(); }

// This is the version the station module holds, not a fresh query. It selects the commands of each
// task and decides whether the line side is used.
QString TNRVCmdCom::storedVersion() const { return m_station->GetStoredVersion(); }

void TNRVCmdCom::GetActionCommands(const QString &task, QStringList &commands)
{
    // Appends to the list, so a caller that wants just this task's commands must pass an empty
    // one, as action does.
    commands << m_data->ActionCommands(task, storedVersion());
}

TNRVResults TNRVCmdCom::action(const QString &task, bool write)
{
    QStringList commands;
    GetActionCommands(task, commands);
    return PerformNRVAction(commands, nullptr, write);
}

// Gives the object numbers a command is sent to when the caller names none: 0 for the station as a
// whole, or tanks counted from 1. With NumTanks at 4, a tank command goes to 1, 2, 3 and 4; with
// NumTanks at 0 the list is empty and nothing is sent.
QList<int> TNRVCmdCom::GetScopeObjects(int scope, const QString &responseType)
{
    QList<int> objects;
    if (scope == Station) {
        objects << 0;
    } else if (scope == Tank) {
        // Chart commands cover the fixed range 1 to 8 whatever the tank count is.
        const int last = responseType == QLatin1String("chart") ? 8 : m_data->NumTanks;
        for (int t = 1; t <= last; ++t)
            objects << t;
    } else {
        // A scope that is neither station nor tank is treated like the station, with a debug
        // message to show that this happened.
        objects << 0;
        m_station->AddStatus(Fmt(text(64805), {uNRVDefs::ScopeName(scope)}), stDebug);
    }
    return objects;
}

// Sends each command to each of its objects and collects the read replies. A null objects pointer
// means that the targets follow from the command's scope; a given list is used for all commands.
// Writes return an empty result list, since replies are kept for reads only. An empty command list
// returns early without an error, so callers that need a reply must check for an empty result
// themselves.
TNRVResults TNRVCmdCom::PerformNRVAction(const QStringList &commands, const QList<int> *objects, bool write)
{
    QStringList objectTexts;
    if (objects)
        for (int o : *objects)
            objectTexts << QString::number(o);
    TCmdCom::PerformAction(commands, objects ? &objectTexts : nullptr);
    TNRVResults results;
    if (commands.isEmpty())
        return results;
    const QString securityCode = code();
    bool anySuccess = false, anyFailure = false;
    try {
        for (const QString &c : commands) {
            bool failed = false;
            const std::optional<TNRVCommandDef> def = m_data->CommandDefinition(c);
            if (!def) {
                // Without its own definition row the command would go out with another's details.
                m_station->AddStatus(QStringLiteral("  Command %1 has no definition in ActionDef and CommandDef.").arg(c), stError);
                // A command without a definition counts as a failure but does not stop the rest.
                // The continue also keeps it from reaching the success mark at the end of the
                // loop.
                anyFailure = true;
                continue;
            }
            const QList<int> targets = objects ? *objects : GetScopeObjects(def->Scope, def->ResponseType);
            for (int o : targets) {
                DoCheckAbort();
                DoIncTaskStepNo();
                // The text sent is command, object number and a write flag. A command "X" for tank
                // 3 goes out as "X30" when reading and "X31" when writing.
                const QString command = c + QString::number(o) + (write ? QStringLiteral("1") : QStringLiteral("0"));
                QString shown = def->Definition;
                if (o != 0)
                    shown += QStringLiteral(", ") + uNRVDefs::ScopeName(def->Scope) + QStringLiteral(" #") + QString::number(o);
                DoAddStatus(text(64806) + QLatin1Char(' ') + shown.trimmed() + QLatin1Char('.'), stVerbose);
                try {
                    QString reply;
                    RetryCommand(securityCode, command, def->Definition, reply);
                    if (reply.isEmpty())
                        DoAddStatus(QStringLiteral("  ") + text(64807), stDebug);
                    if (!write) {
                        std::shared_ptr<TNRVReplyData> data;
                        // The response type picks the class that will interpret the raw text.
                        // Simple, archive and smart replies also need details from the definition,
                        // which must be set here because the result carries no link back to it. A
                        // type not listed leaves data null, and its reply is left out of the
                        // results.
                        const QString &type = def->ResponseType;
                        if (type == QLatin1String("simple")) {
                            auto d = std::make_shared<TSimpleData>();
                            d->Type = def->SimpleType;
                            d->CommandLength = def->CommandLength;
                            data = d;
                        } else if (type == QLatin1String("archive")) {
                            auto d = std::make_shared<TNRVArchiveData>();
                            d->Scope = quint8(def->Scope);
                            data = d;
                        } else if (type == QLatin1String("chart")) {
                            data = std::make_shared<TChartData>();
                        } else if (type == QLatin1String("schedule")) {
                            data = std::make_shared<TSchedData>();
                        } else if (type == QLatin1String("smart") || type == QLatin1String("smartsched")) {
                            auto d = std::make_shared<TSmartData>();
                            d->Scope = def->Scope;
                            data = d;
                        }
                        if (data) {
                            data->Data = reply;
                            data->ObjNo = o;
                            // The key is the CommandDefNo as text, not the command. Results stay
                            // in sending order, which GetClock relies on.
                            results.append({QString::number(def->CommandDefNo), data});
                        }
                    }
                } catch (EComAbort &) {
                    // An abort must leave both loops at once; the general handler below would
                    // count it as a failed object and carry on.
                    throw;
                } catch (...) {
                    DoAddStatus(QStringLiteral("  ") + text(64808), stDebug);
                    failed = anyFailure = true;
                }
            }
            // A command succeeds only if none of its objects failed. If tank 3 of 4 fails, the
            // other tanks are still asked and their replies kept, but the command does not count
            // as a success.
            if (!failed)
                anySuccess = true;
        }
        // Results are returned as long as one command succeeded fully; other failures then show
        // only as a debug message. This exception is thrown inside the try, so the last handler
        // wraps it and its text becomes the cause in the final message.
        if (!anySuccess)
            throw ENonFatalError(text(64809));
        if (anyFailure)
            DoAddStatus(text(64810), stDebug);
        return results;
    } catch (EComAbort &) {
        DoRequestAbort(false);
        throw EComAbort(text(64811) + tag(QStringLiteral("PerformAction")));
    } catch (...) {
        throw ENonFatalError(text(64812) + tag(QStringLiteral("PerformAction"), true) + QLatin1String(CRLF) + uExceptions::currentMessage());
    }
}

// Tries a command up to five times, one directly after another, and returns on the first attempt
// that does not throw. The abort check comes before each attempt, and EComAbort is passed on
// without a retry. After five failures only the cause of the last one is reported, and reply is
// left empty.
void TNRVCmdCom::RetryCommand(const QString &securityCode, const QString &command, const QString &description, QString &reply)
{
    reply.clear();
    QString last;
    for (int attempt = 0; attempt < 5; ++attempt) {
        DoCheckAbort();
        try {
            QByteArray result;
            m_text->SendNRVCommand(securityCode.toLatin1(), command.toLatin1(), result);
            reply = QString::fromLatin1(result);
            return;
        } catch (EComAbort &) {
            throw;
        } catch (...) {
            last = uExceptions::currentMessage();
        }
    }
    throw ENonFatalError(Fmt(text(64813), {description}) + QStringLiteral("  [") + TagName() + QStringLiteral(".RetryCommand]")
                         + QLatin1String(CRLF) + last);
}

QDateTime TNRVCmdCom::GetClock()
{
    ActionTaskStatus = tsFetchingData;
    return wrapped<ENonFatalError>(text(64827) + tag(QStringLiteral("GetClock")), [&] {
        const TNRVResults r = action(QStringLiteral("GetClock"));
        // Reads the time from the first reply and the date from the second, so the task's commands
        // must be ordered that way. With fewer than two replies there is nothing to pair.
        if (r.size() < 2)
            throw ENonFatalError(QStringLiteral("The station did not give its time and date."));
        const QString t = r.at(0).Object->Data, d = r.at(1).Object->Data;
        QDateTime value;
        try {
            // The date reply is year, month, day and is rearranged for the parser: "20240315"
            // becomes "03/15/2024". QString::mid returns a shorter text when the reply is too
            // short, which is why the lengths are checked as well as the parsed value.
            value = unt_DateUtils::StrToDateTimeFixed(d.mid(4, 2) + QLatin1Char('/') + d.mid(6, 2) + QLatin1Char('/') + d.mid(0, 4) + QLatin1Char(' ')
                                       + t.mid(4, 2) + QLatin1Char(':') + t.mid(2, 2) + QLatin1Char(':') + t.mid(0, 2));
        } catch (...) {
        }
        // An unreadable reply is not the station's time.
        if (!value.isValid() || t.size() < 6 || d.size() < 8)
            throw ENonFatalError(QStringLiteral("The station's clock reply cannot be read: time \"%1\", date \"%2\".").arg(t, d));
        return value;
    });
}

void TNRVCmdCom::SetClock(const QDateTime &value)
{
    ActionTaskStatus = tsSendingData;
    // The line side goes first, while the station is not yet in setup mode. If it throws, nothing
    // is sent to the tank side.
    if (storedVersion() == QLatin1String("9000"))
        SetLineClock();
    const QByteArray securityCode = code().toLatin1();
    // The first failure is kept as text instead of being thrown, and later steps are skipped once
    // it is set. That way control always reaches ExitSetupMode before the error is reported.
    QString failure;
    try {
        EnterSetupMode();
    } catch (...) {
        failure = text(64825) + tag(QStringLiteral("SetClock")) + QLatin1String(CRLF) + uExceptions::currentMessage();
    }
    QByteArray result;
    if (failure.isEmpty()) {
        try {
            m_text->SendNRVCommand(securityCode, "7201" + TNRVDate::TimeText(value).toLatin1(), result);
        } catch (...) {
            failure = text(64828) + tag(QStringLiteral("SetClock")) + QLatin1String(CRLF) + uExceptions::currentMessage();
        }
    }
    if (failure.isEmpty()) {
        try {
            m_text->SendNRVCommand(securityCode, "7301" + TNRVDate::DateText(value).toLatin1(), result);
        } catch (...) {
            failure = text(64829) + tag(QStringLiteral("SetClock")) + QLatin1String(CRLF) + uExceptions::currentMessage();
        }
    }
    ExitSetupMode();
    if (!failure.isEmpty())
        throw ENonFatalError(text(64830) + QLatin1String(CRLF) + failure);
}

void TNRVCmdCom::GetVersion(QString &version)
{
    ActionTaskStatus = tsFetchingData;
    version = wrapped<EVersionError>(text(64800), [&] {
        const TNRVResults r = action(QStringLiteral("GetVersion"));
        const QString v = r.isEmpty() ? QString() : r.first().Object->Data;
        // An empty version is treated as an error because command selection depends on it. The
        // exception is caught by wrapped and comes out as an EVersionError with both texts.
        if (v.isEmpty())
            throw EVersionError(text(64831));
        return v;
    });
}

void TNRVCmdCom::GetConfig()
{
    ActionTaskStatus = tsFetchingConfig;
    // The two halves differ in severity: a failure on the tank side is fatal, one on the line side
    // is not. The tank side is passed to UpdateConfig first, so a line failure comes after that
    // work is done.
    wrapped<EFatalError>(text(64801) + tag(QStringLiteral("GetConfig")), [&] {
        const TNRVResults r = action(QStringLiteral("GetConfig"));
        DoAddStatus(text(64802), stNormal);
        m_data->UpdateConfig(r);
    });
    if (storedVersion() == QLatin1String("9000"))
        wrapped<ENonFatalError>(text(64803) + tag(QStringLiteral("GetConfig")), [&] { GetLineConfig(); });
}

void TNRVCmdCom::SendConfig()
{
    // The write commands of an action carry no data: sending them would write nothing the
    // client asked for, so the send is refused before any command goes out.
    ActionTaskStatus = tsSendingConfig;
    throw EFatalError(text(64798) + tag(QStringLiteral("SendConfig")) + QLatin1String(CRLF)
                      + QStringLiteral("Sending a configuration to this station is not supported."));
}

void TNRVCmdCom::FetchArchives(const QStringList &archiveTypes)
{
    ActionTaskStatus = tsFetchingArchive;
    // Read once, so that the commands are chosen and their replies saved under the same version.
    const QString version = storedVersion();
    const TNRVResults r = PerformNRVAction(m_data->ArchiveCommands(archiveTypes, m_statDefNo, version), nullptr, false);
    DoAddStatus(text(64804), stNormal);
    m_data->SaveArchives(r, m_statDefNo, version);
    // The 9000's line side keeps the line and sensor alarms and the line leak tests.
    static const QStringList lineTypes = {QStringLiteral("Alarm"), QStringLiteral("ActiveAlarm"), QStringLiteral("Line Leaks")};
    if (version == QLatin1String("9000")
        && std::any_of(archiveTypes.begin(), archiveTypes.end(), [](const QString &t) { return lineTypes.contains(t); })) {
        try {
            GetLineArchives();
        } catch (const Exception &e) {
            // The tank side's archives stand; the line side's failure is shown and logged.
            DoAddStatus(text(64803) + QLatin1String(CRLF) + e.Message(), stError);
            uErrorLog::LogError(0, QStringLiteral("uNRVCmdCom"), QStringLiteral("FetchArchives"), text(64803), &e);
        }
    }
}

// Works like FetchArchives, but saves through SaveArchivesByEntry and leaves out the line side,
// even for version 9000.
void TNRVCmdCom::FetchArchivesByEntry(const QStringList &archiveTypes)
{
    ActionTaskStatus = tsFetchingArchive;
    const QString version = storedVersion();
    const TNRVResults r = PerformNRVAction(m_data->ArchiveCommands(archiveTypes, m_statDefNo, version), nullptr, false);
    DoAddStatus(text(64804), stNormal);
    m_data->SaveArchivesByEntry(r, m_statDefNo, version);
}

int TNRVCmdCom::GetNumTanks()
{
    try {
        const TNRVResults r = action(QStringLiteral("GetNumTanks"));
        bool ok = false;
        // With no reply, ok stays false and the zero is rejected below, so a missing answer is not
        // mistaken for a station with no tanks. A reply of "0" is accepted.
        const int n = r.isEmpty() ? 0 : r.first().Object->Data.trimmed().toInt(&ok);
        if (!ok)
            throw Exception(QStringLiteral("The tank count is not a number."));
        return n;
    } catch (...) {
        // A failure here is raised as EComAbort, which PerformNRVAction and RetryCommand pass
        // through rather than retry or count. The message names the routine but not the cause.
        throw EComAbort(text(64814) + tag(QStringLiteral("GetNumTanks")));
    }
}

void TNRVCmdCom::GetCallbackID(QString &id)
{
    ActionTaskStatus = tsFetchingData;
    id = wrapped<EVersionError>(QStringLiteral("Could not get callback identifier."), [&] {
        const TNRVResults r = action(QStringLiteral("GetCallbackID"));
        if (r.isEmpty())
            throw ENonFatalError(text(64807));
        return r.first().Object->Data;
    });
    DoSetTaskStatus(tsIdle);
}

// Sends the text as given, without a definition lookup, object number or write flag, and with no
// security code. The retries of RetryCommand still apply.
void TNRVCmdCom::SendCommand(const QString &command, QString &reply) { RetryCommand({}, command, {}, reply); }

// The byte 0x01 is put in front so that the checksum covers it along with the text.
void TNRVCmdCom::CalculateCRC(const QString &t, QString &crc) { crc = m_text->Command->CreateCRC("\x01" + t.toLatin1()); }

void TNRVCmdCom::GetActionCommand602(QString &reply)
{
    ActionTaskStatus = tsFetchingData;
    reply = wrapped<ENonFatalError>(text(64826) + tag(QStringLiteral("GetActionCommand602")), [&] {
        QString all;
        // Joins the simple replies in order and skips other kinds. Each is followed by a blank, so
        // "A" and "B" give "A B " with the last blank kept.
        for (const TNRVResult &r : action(QStringLiteral("ActionCommand602")))
            if (dynamic_cast<const TSimpleData *>(r.Object.get()))
                all += r.Object->Data.trimmed() + QLatin1Char(' ');
        return all;
    });
}

// The number becomes part of the task name, so header(2) runs the task "GetHeader2", which needs
// its own rows in the definition tables.
QString TNRVCmdCom::header(int n)
{
    try {
        const TNRVResults r = action(QStringLiteral("GetHeader%1").arg(n));
        if (r.isEmpty())
            throw Exception(text(64807));
        return r.first().Object->Data.trimmed();
    } catch (...) {
        throw EComAbort(Fmt(text(64784), {n}) + tag(QStringLiteral("GetHeader%1").arg(n)));
    }
}

// Virtual, because the task differs by station family; an override such as the Halvix one changes
// the task and keeps the same error text.
TNRVResults TNRVCmdCom::TankProductLabels()
{
    try {
        return action(QStringLiteral("GetTankProductLabelsNRV"));
    } catch (...) {
        throw EComAbort(text(64815) + tag(QStringLiteral("GetTankProductLabels")));
    }
}

TNRVResults TNRVCmdCom::TankDiameters()
{
    try {
        return action(QStringLiteral("GetTankDiameters"));
    } catch (...) {
        throw EComAbort(text(64788) + tag(QStringLiteral("GetTankDiameters")));
    }
}

bool TNRVCmdCom::GetDaylight()
{
    ActionTaskStatus = tsFetchingData;
    return wrapped<ENonFatalError>(text(64799) + tag(QStringLiteral("GetDaylight")), [&] {
        for (const TNRVResult &r : action(QStringLiteral("GetDaylight")))
            if (r.Key == QLatin1String("daylight savings"))
                return r.Object->Data == QLatin1String("1");
        throw ENonFatalError(QStringLiteral("No daylight savings reply."));
    });
}

void TNRVCmdCom::SetDaylight(bool on)
{
    ActionTaskStatus = tsSendingData;
    if (storedVersion() == QLatin1String("9000"))
        SetLineDaylight(on);
    // Follows the pattern of SetClock: the error is held back until setup mode has been left. The
    // last character of the command is 1 for on and 0 for off.
    QString failure;
    try {
        EnterSetupMode();
        QByteArray result;
        m_text->SendNRVCommand(code().toLatin1(), on ? "2r011" : "2r010", result);
    } catch (...) {
        failure = uExceptions::currentMessage();
    }
    ExitSetupMode();
    if (!failure.isEmpty())
        throw ENonFatalError(text(64768) + QLatin1String(CRLF) + failure);
}

void TNRVCmdCom::TestPumps()
{
    // The pump test exists only on the line side, so other versions are refused before any mode is
    // changed.
    if (storedVersion() != QLatin1String("9000"))
        throw ENonFatalError(text(64797) + tag(QStringLiteral("TestPumps")));
    withTransparentMode([](INRVLineSide &line) { line.TestPumps(); });
}

void TNRVCmdCom::ResetAlarms()
{
    if (storedVersion() != QLatin1String("9000"))
        throw ENonFatalError(text(64797) + tag(QStringLiteral("ResetAlarms")));
    withTransparentMode([](INRVLineSide &line) { line.ResetAlarms(); });
}

void TNRVCmdCom::SetLineClock()
{
    withTransparentMode([](INRVLineSide &line) { line.SetClock(); });
}

void TNRVCmdCom::SetLineDaylight(bool on)
{
    withTransparentMode([on](INRVLineSide &line) { line.SetAutoDSM(on); });
}

// Runs work on the line side between entering and leaving transparent mode. Line-side calls belong
// in here, since m_lineSide is set only for that time. The mode is left on both paths, whether
// work returns or throws.
void TNRVCmdCom::withTransparentMode(const std::function<void(INRVLineSide &)> &work)
{
    try {
        EnterTransparentMode();
        work(*m_lineSide);
    } catch (...) {
        // Leaving may fail as well, for instance when entering never completed. That second error
        // is dropped so that the rethrow below reports the original one.
        try {
            ExitTransparentMode();
        } catch (...) {
        }
        throw;
    }
    ExitTransparentMode();
}

void TNRVCmdCom::EnterSetupMode()
{
    // The command comes from the ActionDef table, and without a row there is nothing to send. A
    // missing CommandDef row is tolerated: the command itself then serves as the description in
    // error messages.
    const QString command = m_data->TaskCommand(QStringLiteral("EnterSetupMode"));
    if (command.isEmpty())
        throw ENonFatalError(text(64824) + tag(QStringLiteral("EnterSetupMode"), true));
    wrapped<ENonFatalError>(text(64825) + tag(QStringLiteral("EnterSetupMode"), true), [&] {
        const auto def = m_data->CommandDefinition(command);
        QString reply;
        RetryCommand(code(), command + QStringLiteral("01") + QString(10, QChar(0)), def ? def->Definition : command, reply);
        LastSetupReply = reply;
        // Blocks the calling thread for two seconds after the reply, before the caller can send
        // its first setup command.
        QThread::msleep(2000);
    });
}

void TNRVCmdCom::ExitSetupMode()
{
    // The table row serves only as a check that the task exists. The command sent is the fixed
    // "0021", so editing the row does not change it.
    if (m_data->TaskCommand(QStringLiteral("ExitSetupMode")).isEmpty())
        throw ENonFatalError(text(64790) + tag(QStringLiteral("ExitSetupMode"), true));
    wrapped<ENonFatalError>(text(64791) + tag(QStringLiteral("ExitSetupMode"), true), [&] {
        QString reply;
        RetryCommand(code(), QStringLiteral("0021"), text(64789), reply);
        LastSetupReply = reply;
    });
}

void TNRVCmdCom::EnterTransparentMode()
{
    wrapped<ENonFatalError>(text(64796) + tag(QStringLiteral("EnterTransparentMode"), true), [&] {
        action(QStringLiteral("EnterTransparentMode"));
        // Created only after the station has accepted the mode change. If the action throws, no
        // new line side is made.
        m_lineSide = uNRVLineSide::create(m_station, m_text);
    });
}

void TNRVCmdCom::ExitTransparentMode()
{
    // Moving the pointer out first leaves m_lineSide null even if ExitStation throws, so a later
    // call cannot use the old object. With no line side, only the task status is reset.
    std::unique_ptr<INRVLineSide> line = std::move(m_lineSide);
    if (line)
        line->ExitStation();
    DoSetTaskStatus(tsIdle);
}

void TNRVCmdCom::GetLineConfig()
{
    withTransparentMode([](INRVLineSide &line) { line.RetrieveConfig(); });
}

void TNRVCmdCom::GetLineArchives()
{
    withTransparentMode([](INRVLineSide &line) { line.RetrieveArchives(); });
}

// Uses the command as a probe: the answer is whether sending it throws, and the reply itself is
// not looked at. Any error, whatever its kind, therefore reads as false.
bool TNRVCmdCom::IsZtBasicMode()
{
    try {
        m_text->SendZtCommand(code().toLatin1(), "100");
        return true;
    } catch (...) {
        return false;
    }
}

// Sends two line-side commands and judges by the text that comes back. Errors while sending are
// not caught here and reach the caller.
bool TNRVCmdCom::IsStuckInTransparentMode()
{
    QByteArray reply;
    m_text->SendLQTLine("S\r", reply);
    m_text->SendLQTLine("P\r", reply);
    // Looks for the first letter, leaving out the first and last byte, and decides on the word
    // that starts there. After leading control characters, "Command" gives true in any letter
    // case, while "Bad command" gives false because the first letter is B. A reply without letters
    // gives false.
    for (int i = 1; i < reply.size() - 1; ++i) {
        const char c = reply.at(i);
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'))
            return reply.mid(i, 7).toLower() == "command";
    }
    return false;
}
