// The QV station module: construction, the connect sequence, disconnect, the station clock with
// its time zone and daylight-saving rule, and the block-mode driver's notifications.
#include "uQVCom.h"
#include "uCallbackSupervisor.h"
#include "Clock.h"
#include "ServerSettings.h"
#include "dm_BmpCom.h"
#include "dm_ComModem.h"
#include "uComManager.h"
#include "uErrorLog.h"
#include "uQVClock.h"
#include "uQVValues.h"
#include "uStrings.h"
#include "unt_DateUtils.h"
#include <QTimer>
#include <QCoreApplication>
#include <cmath>
#include <limits>

using uStrings::Fmt;

namespace {
const QString kStations = QStringLiteral("Stations");
const QString kZero = QStringLiteral("0");
}

// A modem passed in means the station has called: the module borrows that modem and marks itself
// CalledIn. Otherwise it creates and owns one. Modem points to whichever is in use, and only
// m_ownModem is ever released here.
TQVComModule::TQVComModule(QObject *owner, quint8 equipmentType, const QString &siteName, QObject *supervisor,
                           const TDataStore &dataStore, TdmComModem *callInModem)
    : TStatComModule(owner, equipmentType, siteName, supervisor, dataStore)
{
    StatDefNo = 2;
    DerivedFieldNames = {"RecNo", "StatNo", "TimeRecorded", "CodeDefNo", "ObjNo", "ObjName", "FuelName", "Cleared", "Ullage",
                         "LeakThreshold", "ReconGross", "ReconNet"};
    if (callInModem) {
        Modem = callInModem;
        CalledIn = true;
    } else {
        m_ownModem = std::make_unique<TdmComModem>();
        Modem = m_ownModem.get();
    }
    Bmp = std::make_unique<TdmBmpCom>(*Modem);
    Bmp->Trace(LogFileName(QStringLiteral("%s%s %s BMP Trace.log")));
    wireDriver();
    Modem->ReportedStatuses.insert(msGotErrCorrection);
    Modem->ReportedStatuses.insert(msGotDataCompression);
    // Calls the base version on purpose: the override would pass the cleared flag back down to the
    // modem and the driver, although the notice came from below. wireDriver does the same for the
    // driver.
    Modem->OnAbortCleared = [this] { TStatComModule::SetRequestAbort(false); };
    // The port's own byte trace ("QV.trc") stays off: it would show the security word of every
    // packet in the clear; the block-mode trace holds the same bytes with the word masked.
    Modem->ComPort.TraceFileName.clear();
    DataModule = std::make_unique<TdmNewQVCom>();
    ConfigFile = std::make_unique<TQVBinaryFile>(DS);
    // OnStatus, set up in wireDriver, counts codes 4 and 5 among those that make the task idle.
    ConfigFile->OnDefComplete = [this] { Bmp->SetStatus(4); };
    ConfigFile->OnConfigDone = [this] { Bmp->SetStatus(5); };
    // Progress of the configuration file: the packet count known gives n + 2 steps; each packet
    // advances the step.
    ConfigFile->OnNewPacket = [this](int, int expected) {
        // With 10 packets expected the task gets 12 steps. A negative count means the number is
        // not known yet and leaves the step count as it is; the step still advances below.
        if (expected >= 0 && expected + 2 != TaskStepCount)
            UpdateStatusFlags(ConnectStatus, TaskStatus, QString(), stNormal, TaskStepNo, expected + 2);
        IncTaskStepNo();
    };
    ConfigFile->OnIncTableCount = [this] { IncTaskStepNo(); };
    // The code numbers are looked up once here, so DataModule has to exist by now.
    CodeProbeFail = DataModule->LookupCodeDefNoByString(QStringLiteral("Probe Fail"));
    CodeOverfill = DataModule->LookupCodeDefNoByString(QStringLiteral("Overfill"));
    CodeHighWater = DataModule->LookupCodeDefNoByString(QStringLiteral("High Water"));
    CodeProductLow = DataModule->LookupCodeDefNoByString(QStringLiteral("Product Low"));
    CodeSensorAlarm = DataModule->LookupCodeDefNoByString(QStringLiteral("Sensor Alarm"));
    // Devices count from 1, so element 0 of CodeDevice is not filled.
    for (int d = 1; d <= 32; ++d)
        CodeDevice[d] = DataModule->LookupCodeDefNoByString(QStringLiteral("Device%1").arg(d));
    TableRetries = 0;
}

TQVComModule::~TQVComModule()
{
    // The order matters: the callbacks of ConfigFile use Bmp, and Bmp was built on the modem, so
    // each goes before what it depends on. A borrowed modem is left to its owner.
    Request.reset();
    ConfigFile.reset();
    DataModule.reset();
    Bmp.reset();
    m_ownModem.reset();
}

// Translates the driver's notifications into the module's progress and status. While connecting,
// status and poll changes merely advance the step counter; once online, they show when a task
// starts, moves on or becomes idle.
void TQVComModule::wireDriver()
{
    Bmp->OnConnectState = [this](TdmBmpCom &d) {
        switch (d.ConnectState) {
        case 0: case 5:
            if (TaskStatus != tsIdle)
                SetTaskPercentage(100);
            break;
        case 2: case 4: IncTaskStepNo(); break;
        case 3:
            // A failed session: the status, and the block-mode session ended (once the driver's
            // own notification is over).
            UpdateStatusFlags(csAborting, tsDisconnecting, QString(), stNormal, 0, 1);
            // The zero timer runs the disconnect from the event loop, outside the driver's
            // callback. By then the driver may be gone or in another state, hence the second look
            // at both. Having this as context drops the call if the module is destroyed first.
            QTimer::singleShot(0, this, [this] {
                if (Bmp && Bmp->ConnectState == 3) Bmp->Disconnect();
            });
            break;
        default: break;
        }
    };
    Bmp->OnStatus = [this](TdmBmpCom &d) {
        // Only the low seven bits select the case, so a status of 0x85 is handled like 5.
        const int code = d.CurrentStatus() & 0x7F;
        // Must come before the switch: during a connect, a code such as 0 would otherwise set the
        // task idle in the middle of the sequence.
        if (ConnectStatus == csConnecting) {
            IncTaskStepNo();
            return;
        }
        switch (code) {
        case 0: case 4: case 5: case 7: case 9: case 11: case 13: case 19: case 25: SetTaskStatus(tsIdle); break;
        case 1: case 3: case 15: case 17: case 21: case 23:
            if (TaskStatus != tsIdle)
                SetTaskPercentage(0);
            break;
        default: IncTaskStepNo(); break;
        }
    };
    Bmp->OnPollState = [this](TdmBmpCom &d) {
        if (ConnectStatus == csConnecting)
            IncTaskStepNo();
        else if (d.PollState == 0)
            SetTaskStatus(tsIdle);
    };
    Bmp->OnMessage = [this](TdmBmpCom &, const QString &unit, TStatusType type, const QString &text, const QString &proc) {
        if (type == stError)
            ReportError(text, nullptr, ConnectStatus, TaskStatus, stError, unit + QLatin1Char('.') + proc);
        else
            AddStatus(text, type);
    };
    Bmp->OnAbortCleared = [this](TdmBmpCom &) { TStatComModule::SetRequestAbort(false); };
}

// Passes an abort request on to both the modem and the driver, so that whichever is busy can stop.
// An unchanged value returns early and is not sent down again.
void TQVComModule::SetRequestAbort(bool value)
{
    if (value == RequestAbort)
        return;
    TStatComModule::SetRequestAbort(value);
    if (Modem)
        Modem->SetRequestAbort(value);
    if (Bmp)
        Bmp->SetAbort(value);
}

// Turns the data store's exception into a false result. The value is cleared on failure, so a
// caller never sees a partly filled string.
bool TQVComModule::ReadConfig(const QString &object, const QString &index, const QString &property, QString &value)
{
    try {
        DS.ReadConfigDataStore(object, index, property, value);
        return true;
    } catch (...) {
        value.clear();
        return false;
    }
}

QString TQVComModule::ReadConfigOr(const QString &object, const QString &index, const QString &property, const QString &fallback)
{
    QString v;
    // The fallback stands in for a failed read only; a value that is stored but empty is returned
    // empty.
    return ReadConfig(object, index, property, v) ? v : fallback;
}

void TQVComModule::WriteConfig(const QString &object, const QString &index, const QString &property, const QString &value)
{
    DS.WriteConfigDataStore(object, index, property, value);
}

void TQVComModule::AddValue(const QString &table, const QString &field, const QString &value, int recordNo, int subRecordNo)
{
    uTempDataStore::AddArchiveValue(ArchiveLookup, table, field, value, recordNo, subRecordNo);
}

// Keeps the ASCII digits, drops leading zeros and formats the rest to four places: "00-12a3"
// becomes "0123", and "123456" is cut to "1234". Input with no digit other than zero gives "0000".
// A number too large for an int throws EConvertError, which makes VirtualConnect use the default
// code.
QString TQVComModule::NormaliseSecurityCode(const QString &configured)
{
    QString digits;
    for (const QChar c : configured) {
        // QChar::isDigit also accepts decimal digits of other scripts; the limit of 127 keeps
        // those out.
        if (!c.isDigit() || c.unicode() > 127)
            continue;
        if (digits.isEmpty() && c == QLatin1Char('0'))
            continue;
        digits += c;
    }
    if (digits.isEmpty())
        return QStringLiteral("0000");
    bool ok = false;
    const int n = digits.toInt(&ok);
    if (!ok)
        throw EConvertError(QStringLiteral("'%1' is not a valid integer value").arg(digits));
    return QString::asprintf("%.4d", n).left(4);
}

// Runs the whole connect: settle port and security code, dial if needed, open the block-mode
// session, then read the station's data in AfterConnect. The handlers are tried from the top down,
// so the specific types have to stay ahead of Exception. Except for ENonFatalError, every handled
// error leaves as an exception.
void TQVComModule::VirtualConnect()
{
    try {
        Bmp->OnHeartbeat = OnConnectStatus;
        ArchiveWarning = false;
        ArchiveWarningText.clear();
        ImageHeld = false;
        // The buffer has to be in place before AfterConnect, because GetStationTimeZone writes the
        // zone byte to Image[0].
        Image = QByteArray(10001, '\0');
        ImageSize = 0;
        UpdateStatusFlags(csConnecting, tsInitializing, QStringLiteral("Initializing communications..."), stNormal, 0, 5);
        quint8 port = quint8(ComPortNumber);
        // A call that came in already has an open line, so its port is taken from the modem and
        // the communications setup is skipped. The security code is then the server-wide one for
        // incoming calls, not the station's.
        if (CalledIn) {
            SecurityCodeValue = quint16(ServerSettings::QVCallInSecurityCode());
            port = quint8(Modem->ComPort.ComNumber);
        } else {
            SetupCommunications(&Modem->ComPort, &Modem->Modem);
            const QString configured = QString::fromLatin1(SecurityCode);
            try {
                const QString code = NormaliseSecurityCode(configured);
                SecurityCodeValue = quint16(code.toInt());
                // Compares the text as configured with the four-digit form in use, so any change
                // made by the normalising is reported: "12" turns into "0012" and warns, while
                // "0123" passes silently.
                if (configured != QString::asprintf("%.4d", int(SecurityCodeValue)))
                    AddStatus(QStringList{QStringLiteral("The security code must be exactly 4 numeric digits!"),
                                          Fmt(QStringLiteral("The current security code \"%s\" does not fit this criteria!"), {configured}),
                                          Fmt(QStringLiteral("The following security code (best guess) will be used: \"%.4d\"!"), {int(SecurityCodeValue)}),
                                          QStringLiteral("If this is incorrect, another error message will follow!"),
                                          QStringLiteral("At your convenience, change the security code in the station properties dialog.")}
                                  .join(QStringLiteral("  ")),
                              stWarning);
            } catch (...) {
                // Reached when the configured code cannot be turned into a number, for example
                // when it has too many digits. The connect carries on with the server's default.
                SecurityCodeValue = quint16(ServerSettings::QVDefaultSecurityCode());
                AddStatus(Fmt(QStringLiteral("Security code is not specified for station \"%s\""), {SiteName})
                              + Fmt(QStringLiteral("...using default security code: \"%.4d\"!"), {int(SecurityCodeValue)})
                              + QStringLiteral(" At your convenience change the security code in the station properties dialog."),
                          stWarning);
            }
        }
        // These two kinds do not dial, so the configured baud rate is the line speed. The other
        // kinds go through the modem and take the speed it reports.
        if (DeviceKind == 1 || DeviceKind == 4) {
            LineSpeedInUse = BaudRate;
            if (BaudRate != 9600)
                AddStatus(QStringLiteral("You may want to change your baud rate to 9600."), stNormal);
        } else {
            if (CalledIn) {
                Modem->PhoneNumber = PhoneNumber;
            } else {
                if (OnConnectStatus)
                    OnConnectStatus(ccDialing);
                Modem->Connect(PhoneNumber, ComPortNumber, BaudRate);
            }
            LineSpeedInUse = Modem->LineSpeed;
            // Integer division leaves the speed in hundreds: 1200 gives 12 and passes, while 2400
            // gives 24 and aborts the connect.
            const int hundreds = LineSpeedInUse / 100;
            if (hundreds != 3 && hundreds != 12 && hundreds != 96) {
                LogFailureValue(116);
                throw EComAbort(Fmt(QStringLiteral("Cannot connect to an QV at %d baud."), {LineSpeedInUse}) + QLatin1Char('\r')
                                + QStringLiteral("Connection attempt aborted!") + QLatin1Char('\r') + QStringLiteral("Try a lower baud rate."));
            }
        }
        // The driver takes the speed as 16 bits. Without the bound, 115200 would wrap to 49664;
        // with it, the driver receives 65535.
        Bmp->Connect(port, quint16(qBound(0, LineSpeedInUse, 65535)), DeviceKind == 0, 69, SecurityCodeValue);
        if (OnConnectStatus)
            OnConnectStatus(ccProtocolConnect);
        AddStatus(QStringLiteral("Communication with QV successfully established."), stNormal);
        AfterConnect();
    } catch (ENonFatalError &e) {
        // Reported and logged; the connect goes on as successful.
        ReportError(e.Message(), nullptr, ConnectStatus, TaskStatus, stWarning, QStringLiteral("VirtualConnect"));
        uErrorLog::LogError(0, UnitName(), QStringLiteral("Connect"), QStringLiteral("Could not connect to QV."), &e);
    } catch (EComNoSession &) {
        try {
            // Cleaning up may fail as well. The inner handler swallows that, so the error rethrown
            // below is still the one that stopped the connect.
            TComModule::Disconnect(true);
        } catch (...) {
        }
        LogFailureValue(117);
        throw;
    } catch (EComAbort &) {
        try {
            TComModule::Disconnect(true);
        } catch (...) {
        }
        throw;
    } catch (EPortError &e) {
        // A port error brings its own code, which is logged in place of the fixed numbers used by
        // the other handlers.
        LogFailureValue(e.ErrorCode());
        throw;
    } catch (Exception &e) {
        try {
            TComModule::Disconnect(true);
        } catch (...) {
        }
        // A failure value logged earlier lies closer to the cause and is kept. The numbers 118 to
        // 120 are logged only when there is none yet.
        const bool logged = GetFailureValue() != TFailureManagement::NoValue;
        // Sorts the remaining errors into three: driver status 3 reports the driver's own text if
        // it has one (118), a connect state other than 0 reports a general failure (120), and
        // anything else reports the exception's message (119).
        if (Bmp->CurrentStatus() == 3) {
            Bmp->SetStatus(1);
            if (!logged)
                LogFailureValue(118);
            throw EFatalError(ReportError(Bmp->ErrorText.isEmpty() ? e.Message() : Bmp->ErrorText, nullptr, ConnectStatus, TaskStatus,
                                          stError, QStringLiteral("VirtualConnect")));
        }
        Bmp->SetStatus(1);
        if (Bmp->ConnectState != 0) {
            if (!logged)
                LogFailureValue(120);
            throw EFatalError(ReportError(QStringLiteral("Could not connect to QV."), &e, ConnectStatus, TaskStatus, stError,
                                          QStringLiteral("VirtualConnect")));
        }
        if (!logged)
            LogFailureValue(119);
        throw EFatalError(ReportError(e.Message(), nullptr, ConnectStatus, TaskStatus, stError, QStringLiteral("VirtualConnect")));
    }
}

// Reads what the module needs right after the session is up: fragment limits, program, tables,
// version and alarm state, then the clock. A failure other than a non-fatal one is thrown on as
// EFatalError to VirtualConnect, and the time of the last call is then not updated.
void TQVComModule::AfterConnect()
{
    try {
        CheckFragmentLimits();
        GetProgram(true);
        GetTables(true);
        GetVersionAndAlarmState();
        StationClockAtConnect = GetClock();
        // The difference is taken in days without regard to sign, so a clock 25 hours fast or slow
        // (about 1.04 days) warns and one 23 hours off does not.
        if (std::fabs(double(StationClockAtConnect.msecsTo(Clock::now()))) / 86400000.0 > 1.0)
            AddStatus(QStringLiteral("You may want to adjust the clock at the QV."), stWarning);
    } catch (ENonFatalError &e) {
        // A warning ends the sequence; the call still counts as made.
        ReportError(e.Message(), nullptr, ConnectStatus, TaskStatus, stWarning, QStringLiteral("AfterConnect"));
    } catch (Exception &e) {
        throw EFatalError(ReportError(QStringLiteral("Could not process QV configuration data."), &e, ConnectStatus, TaskStatus, stError,
                                      QStringLiteral("AfterConnect")));
    }
    SetLastCalled(Clock::now());
}

// A diagnostic step only: a failed read is logged and the connect sequence goes on.
void TQVComModule::CheckFragmentLimits()
{
    try {
        UpdateStatusFlags(ConnectStatus, tsVerifying, QStringLiteral("Examining the fragment limit values in QV's memory..."), stNormal, 0, 4);
        Bmp->GetMemoryImage(1301, 2);
        const int config = uQVValues::ByteAt(Bmp->ResponseData, 1), table = uQVValues::ByteAt(Bmp->ResponseData, 2);
        // A limit of 0 in either byte raises the line from verbose to a warning.
        AddStatus(Fmt(QStringLiteral("Configuration fragment limit = %0:d, Table definition fragment limit = %1:d."), {config, table}),
                  config && table ? stVerbose : stWarning);
    } catch (Exception &e) {
        uErrorLog::LogError(0, QStringLiteral("uQVCom"), QStringLiteral("CheckFragmentLimits"),
                            QStringLiteral("Could not examine the fragment limits at this station."), &e);
    }
}

// Closes the layers from the top down: the status trigger is removed first, then the block-mode
// session ends, the modem hangs up, and the port closes last. The session needs the line to sign
// off, so the port cannot go earlier.
void TQVComModule::VirtualDisconnect(bool)
{
    // Only a connecting or online module changes its status here; in other states, such as
    // csAborting set by a failed session, the flags stay as they are.
    if (ConnectStatus == csConnecting)
        UpdateStatusFlags(csAborting, tsDisconnecting, QStringLiteral("Forced to abort connection attempt!"), stError, 0, 0);
    else if (ConnectStatus == csOnline)
        UpdateStatusFlags(csAborting, tsDisconnecting, QString(), stNormal, 0, 2);
    if (DeviceKind == 0 || DeviceKind == 4)
        Modem->RemoveModemStatusTrigger();
    Bmp->Disconnect();
    if (DeviceKind == 0)
        Modem->Disconnect();
    Bmp->ClosePort();
    if (DeviceKind == 4)
        Bmp->ClearWinsockEvents();
}

// Ends a command that failed for good: report, disconnect, throw. It does not return normally,
// which is why GetClock needs no return value after calling it.
void TQVComModule::FailAndDisconnect(const QString &text, const Exception &e, const QString &routine)
{
    // Reported before the disconnect, which changes the connect and task status that the report
    // includes.
    const QString report = ReportError(text, &e, ConnectStatus, TaskStatus, stError, routine);
    try {
        TComModule::Disconnect(true);
    } catch (...) {
    }
    throw EFatalError(report);
}

// The result is signed and keeps fractions: 90 minutes give 1.5, and a later that precedes earlier
// gives a negative number.
double TQVComModule::HoursBetween(const QDateTime &later, const QDateTime &earlier) { return earlier.msecsTo(later) / 3600000.0; }

// Finds the nth given weekday of a month, or the last one for week 0. For that case the search
// starts at the first of the next month and steps back a week: the last Sunday of October 2024 is
// found as 3 November less 7 days, 27 October.
QDateTime TQVComModule::RuleDate(int year, int month, int week, int weekday, const QTime &time)
{
    QDate d = week == 0 ? (month == 12 ? QDate(year + 1, 1, 1) : QDate(year, month + 1, 1)) : QDate(year, month, 1);
    if (!d.isValid())
        return {};
    // Qt counts Monday 1 .. Sunday 7; the rule counts Sunday 1 .. Saturday 7.
    while (d.dayOfWeek() % 7 + 1 != weekday)
        d = d.addDays(1);
    // Week 1 adds nothing, week 2 adds 7 days and week 0 takes 7 off, so the single formula serves
    // both starting points.
    return QDateTime(d.addDays(7 * week - 7), time);
}

// Tells whether a local time falls in the daylight-saving window configured for the station, both
// ends included. Automatic daylight saving has to be set to TRUE in any letter case; a setting
// that is absent or unreadable means no daylight saving, not an error.
bool TQVComModule::IsDaylightSavingTime(const QDateTime &t)
{
    try {
        QString v;
        if (!ReadConfig(kStations, kZero, QStringLiteral("AutoDaylightSavings"), v) || v.trimmed().compare(QLatin1String("TRUE"), Qt::CaseInsensitive) != 0)
            return false;
        auto number = [this](const char *name) {
            QString s;
            DS.ReadConfigDataStore(kStations, kZero, QString::fromLatin1(name), s);
            bool ok = false;
            const int n = s.trimmed().toInt(&ok);
            // The exception leaves through the outer handler, so one bad number switches the whole
            // rule off. toInt alone would have returned 0, which as a week means the last one of
            // the month.
            if (!ok)
                throw EConvertError(QStringLiteral("not a number"));
            return n;
        };
        auto timeOf = [this](const char *name) {
            QString s;
            DS.ReadConfigDataStore(kStations, kZero, QString::fromLatin1(name), s);
            // Two notations are accepted: "02:00:00" matches the first format and "2:00" the
            // second.
            QTime tm = QTime::fromString(s.trimmed(), QStringLiteral("HH:mm:ss"));
            if (!tm.isValid())
                tm = QTime::fromString(s.trimmed(), QStringLiteral("H:mm"));
            if (!tm.isValid())
                throw EConvertError(QStringLiteral("not a time"));
            return tm;
        };
        // Both ends are worked out for the year of t. With a start in October and an end in March,
        // a December date matches by lying after the start and a January date by lying before the
        // end.
        const QDateTime start = RuleDate(t.date().year(), number("DSStartMonth"), number("DSStartWeek"), number("DSStartDay"), timeOf("DSStartTime"));
        const QDateTime end = RuleDate(t.date().year(), number("DSEndMonth"), number("DSEndWeek"), number("DSEndDay"), timeOf("DSEndTime"));
        // RuleDate returns an invalid date for a month that does not exist; such a rule counts as
        // no daylight saving.
        if (!start.isValid() || !end.isValid())
            return false;
        // A rule whose start lies after its end is a window across the year end.
        if (start > end)
            return t >= start || t <= end;
        return start <= t && t <= end;
    } catch (...) {
        return false;
    }
}

// Adds the zone first and then tests the rule on the result, since the rule is written in local
// terms. With zone -5, a station time of 17:00 becomes 12:00, or 13:00 while daylight saving is
// on.
QDateTime TQVComModule::StationToLocalTime(int zone, const QDateTime &t)
{
    QDateTime u = t.addSecs(qint64(zone) * 3600);
    if (IsDaylightSavingTime(u))
        u = u.addSecs(3600);
    return u;
}

QDateTime TQVComModule::LocalToStationTime(int zone, const QDateTime &t)
{
    // The rule is tested on t while it is still local time, before the shift. With zone -5 in
    // summer, 13:00 becomes 18:00 and then, less the extra hour, 17:00.
    const bool dst = IsDaylightSavingTime(t);
    QDateTime u = t.addSecs(-qint64(zone) * 3600);
    if (dst)
        u = u.addSecs(-3600);
    return u;
}

// Reads the zone byte from station memory and keeps it in Image[0] and in the data store. A failed
// read is logged and gives 0; if only the store fails, the zone just read is still returned.
int TQVComModule::GetStationTimeZone()
{
    quint8 b = 0;
    try {
        Bmp->GetMemoryImage(82, 1);
        b = uQVValues::ByteAt(Bmp->ResponseData, 1);
        Image[0] = char(b);
        // The byte is signed: 0xFB stands for -5, not 251.
        WriteConfig(kStations, kZero, QStringLiteral("TimeZone"), QString::number(qint8(b)));
    } catch (Exception &e) {
        Image[0] = char(b);
        uErrorLog::LogError(0, QStringLiteral("uQVCom"), QStringLiteral("GetStationTimeZone"),
                            QStringLiteral("Could not determine the time zone stored at this station."), &e);
    }
    return qint8(b);
}

// Failure is logged and not thrown, so the SetClock that calls this still reports its clock change
// as done.
void TQVComModule::SetStationTimeZone(int hours)
{
    try {
        Bmp->SendMemoryImage(82, QByteArray(1, char(qint8(hours))));
    } catch (Exception &e) {
        uErrorLog::LogError(0, QStringLiteral("uQVCom"), QStringLiteral("SetStationTimeZone"),
                            QStringLiteral("Could not set the time zone stored at this station."), &e);
    }
}

// Asks the station for its time, waits for the answer and returns it as local time. An abort is
// passed on without disconnecting here; other errors go through FailAndDisconnect and end the
// session.
QDateTime TQVComModule::GetClock()
{
    try {
        UpdateStatusFlags(ConnectStatus, tsFetchingData, QStringLiteral("Reading clock on QV..."), stNormal, 0, -1);
        Bmp->GetClock(true, false);
        Bmp->WaitForState(7);
        int pos = 1;
        // Has to be decoded before GetStationTimeZone is called, because that makes a read of its
        // own and replaces ResponseData.
        const QDateTime station = uQVValues::Convert(Bmp->ResponseData, 13, pos).toDateTime();
        const QDateTime local = StationToLocalTime(GetStationTimeZone(), station);
        UpdateStatusFlags(ConnectStatus, tsIdle, QStringLiteral("Current time on QV is \"") + unt_DateUtils::FormatC(local) + QLatin1Char('"'),
                          stBold, 0, 0);
        return local;
    } catch (EComAbort &e) {
        throw EComAbort(ReportError(QStringLiteral("Read clock command aborted."), &e, ConnectStatus, tsIdle, stWarning, QStringLiteral("GetClock")));
    } catch (Exception &e) {
        FailAndDisconnect(QStringLiteral("No response to read clock command."), e, QStringLiteral("GetClock"));
    }
}

// Takes a local time, converts it to station time and sends it. Aborts and non-fatal errors are
// rethrown as their own type with the session left up, while other errors disconnect.
void TQVComModule::SetClock(const QDateTime &t)
{
    try {
        UpdateStatusFlags(ConnectStatus, tsSendingData,
                          QStringLiteral("Setting clock on QV to \"") + unt_DateUtils::FormatC(t) + QStringLiteral("\"..."), stNormal, 0, -1);
        // Read once and used both to convert the new time and to show the previous one, so the two
        // times in the final message are comparable.
        const int zone = GetStationTimeZone();
        // The value is handed to the driver before the command that sends it.
        Bmp->SetClockValue(LocalToStationTime(zone, t));
        Bmp->SetClock(true, false);
        Bmp->WaitForState(9);
        int pos = 1;
        // The reply carries the clock as it was before the change. It is decoded ahead of
        // SetStationTimeZone, which starts another exchange with the station.
        const QDateTime previous = StationToLocalTime(zone, uQVValues::Convert(Bmp->ResponseData, 13, pos).toDateTime());
        SetStationTimeZone(zone);
        UpdateStatusFlags(ConnectStatus, tsIdle,
                          QStringLiteral("Clock on QV has been changed from \"") + unt_DateUtils::FormatC(previous) + QStringLiteral("\" to \"")
                              + unt_DateUtils::FormatC(t) + QStringLiteral("\"."),
                          stBold, 0, 0);
    } catch (EComAbort &e) {
        throw EComAbort(ReportError(QStringLiteral("Set clock command aborted."), &e, ConnectStatus, tsIdle, stWarning, QStringLiteral("SetClock")));
    } catch (ENonFatalError &e) {
        throw ENonFatalError(ReportError(QStringLiteral("The clock on the QV was not changed."), &e, ConnectStatus, tsIdle, stWarning,
                                         QStringLiteral("SetClock")));
    } catch (Exception &e) {
        FailAndDisconnect(QStringLiteral("The clock on the QV was not changed."), e, QStringLiteral("SetClock"));
    }
}

namespace uQVCom {
void Register()
{
    ComModuleClasses::RegisterClass(QStringLiteral("TQVComModule"),
                                    [](QObject *owner, quint8 type, const QString &site, QObject *supervisor, const TDataStore &ds) -> TComModule * {
                                        // A call that came in is served over the supervisor's modem.
                                        auto *calls = qobject_cast<TCallbackSupervisor *>(supervisor);
                                        // With any other supervisor the cast gives null, and the
                                        // constructor then creates a modem of its own. A modem
                                        // from the callback supervisor is only lent, so it has to
                                        // outlive the module.
                                        return new TQVComModule(owner, type, site, supervisor, ds, calls ? calls->Modem.get() : nullptr);
                                    });
}
}
