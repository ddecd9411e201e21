#pragma once
#include "uServConnectionDefs.h"
#include <QString>

// Remembers the failure value that the COM Connect returns; each value also leaves a
// "Logging Action:" record in the error log.
class TFailureManagement {
public:
    static constexpr int NoValue = 99;
    void LogValue(int value, const QString &text = QString());
    void LogValueAndSendStatus(TClientConnectStatus status, int value, const QString &text = QString());
    int GetValue() const { return m_value; }
    static void FPrint(const QString &text);
    static void SendOnConnectStatusEvt(TClientConnectStatus status);

private:
    int m_value = NoValue;
};
