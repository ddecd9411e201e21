/*
 * Supplies the fallback behaviour of a command set, so that an equipment family overrides just the
 * operations it supports. Depending on the operation, the base throws EAbstractError, throws a
 * plain Exception or returns a fixed text. PerformAction is different: it prepares the progress
 * display directly on the owning module and returns an empty list.
 */
#include "uCmdCom.h"
#include "uExceptions.h"
#include "unt_ComModule.h"

namespace {
// The noreturn mark lets functions with a result type call this without a return statement of
// their own.
[[noreturn]] void abstractCall() { throw EAbstractError(QStringLiteral("Abstract Error")); }
}

// The module becomes the QObject parent and so deletes the command set with itself. A null parent
// is legal for QObject, so the check in the body is still reached.
TCmdCom::TCmdCom(TComModule *owner, QObject *, QObject *) : QObject(owner), m_module(owner)
{
    if (!owner)
        throw EFatalError(QStringLiteral("A command set must be owned by a com module.  [TCmdCom.Create]"));
}

TCmdCom::~TCmdCom() = default;

QDateTime TCmdCom::GetClock() { abstractCall(); }
void TCmdCom::SetClock(const QDateTime &) { abstractCall(); }
void TCmdCom::GetVersion(QString &) { abstractCall(); }
void TCmdCom::GetConfig() { abstractCall(); }
void TCmdCom::SendConfig() { abstractCall(); }
void TCmdCom::FetchArchives(const QStringList &) { abstractCall(); }
void TCmdCom::TankSnapshot() { abstractCall(); }
int TCmdCom::GetNumTanks() { abstractCall(); }
void TCmdCom::GetCallbackID(QString &) { abstractCall(); }
void TCmdCom::SendCommand(const QString &, QString &reply) { reply = QStringLiteral("In uCmdCom"); }
void TCmdCom::CalculateCRC(const QString &, QString &crc) { crc = QStringLiteral("CalculateCRC In uCmdCom"); }
void TCmdCom::GetActionCommand602(QString &reply) { reply = QStringLiteral("GetActionCommand602 - In uCmdCom"); }
QStringList TCmdCom::GetTankProductLabels() { throw Exception(QStringLiteral("No tank product labels in the base command set.")); }
QStringList TCmdCom::GetTankDiameters() { throw Exception(QStringLiteral("No tank diameters in the base command set.")); }
void TCmdCom::GetActionCommands(const QString &, QStringList &) { abstractCall(); }
void TCmdCom::RetryCommand(const QString &, const QString &, const QString &, QString &) { abstractCall(); }

QStringList TCmdCom::PerformAction(const QStringList &commands, const QStringList *objects)
{
    QStringList results;
    m_module->SetTaskStatus(ActionTaskStatus);
    // One step per command and object: 3 commands for 4 objects make 12 steps, 3 without a list,
    // and 0 for an empty list.
    int steps = int(commands.size());
    if (objects)
        steps *= int(objects->size());
    m_module->SetTaskStepCount(steps);
    m_module->IncTaskStepNo();
    return results;
}
