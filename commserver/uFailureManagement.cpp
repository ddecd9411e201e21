/*
 * Stores the latest failure value, writes it to the error log and can pass a connection status to
 * the current module's callback. When the module or its callback is missing, a log record takes
 * the place of the call.
 */
#include "uFailureManagement.h"
#include "uComManager.h"
#include "uErrorLog.h"
#include "uExceptions.h"
#include "unt_ComModule.h"

void TFailureManagement::LogValue(int value, const QString &text)
{
    m_value = value;
    QString line = QStringLiteral("Logging Value: ") + QString::number(value);
    if (!text.isEmpty())
        line += QStringLiteral(" => ") + text;
    FPrint(line);
}

void TFailureManagement::LogValueAndSendStatus(TClientConnectStatus status, int value, const QString &text)
{
    // The value is stored first, so a status handler that calls GetValue sees the new one.
    LogValue(value, text);
    SendOnConnectStatusEvt(status);
}

void TFailureManagement::FPrint(const QString &text)
{
    // Never thrown: the exception only carries the text into the record's exception message field.
    const EFatalError e(text);
    uErrorLog::LogError(0, QString(), QStringLiteral("TFailureManagement.FPrint"), QStringLiteral("Logging Action:"), &e);
}

void TFailureManagement::SendOnConnectStatusEvt(TClientConnectStatus status)
{
    if (!GCurrentComModule)
        FPrint(QStringLiteral("TFailureManagement.SendOnConnectStatusEvt: ERROR - GCurrentComModule is Nil."));
    else if (!GCurrentComModule->OnConnectStatus)
        FPrint(QStringLiteral("TFailureManagement.SendOnConnectStatusEvt: ERROR - GCurrentComModule.OnConnectStatus is Nil."));
    else
        GCurrentComModule->OnConnectStatus(status);
}
