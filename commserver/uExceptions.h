#pragma once
#include <QString>
#include <exception>

// The server's exceptions. Messages grow as they travel outward: each layer puts its own text and
// place ("  [Class.Routine]") in front of the inner message. The class tells the caller what to do:
// EFatalError stop, ENonFatalError warn and go on, EComAbort disconnect.
class Exception : public std::exception {
public:
    explicit Exception(const QString &message = QString());
    ~Exception() override;
    const QString &Message() const { return m_message; }
    void setMessage(const QString &message);
    const char *what() const noexcept override { return m_utf8.constData(); }
    virtual const char *ClassName() const { return "Exception"; }

private:
    QString m_message;
    QByteArray m_utf8;
};

#define OMBRIX_EXCEPTION(Name, Parent) \
    class Name : public Parent { \
    public: \
        using Parent::Parent; \
        const char *ClassName() const override { return #Name; } \
    };

OMBRIX_EXCEPTION(EFennickError, Exception)
OMBRIX_EXCEPTION(EFatalError, EFennickError)
OMBRIX_EXCEPTION(ENonFatalError, EFennickError)
OMBRIX_EXCEPTION(EComAbort, EFatalError)
OMBRIX_EXCEPTION(EComModemResponse, EComAbort)
OMBRIX_EXCEPTION(EComBusy, EComModemResponse)
OMBRIX_EXCEPTION(EComNoAnswer, EComModemResponse)
OMBRIX_EXCEPTION(EComVoice, EComModemResponse)
OMBRIX_EXCEPTION(EComNoCarrier, EComModemResponse)
OMBRIX_EXCEPTION(EComNoDialTone, EComModemResponse)
OMBRIX_EXCEPTION(EComModemSettings, EComModemResponse)
OMBRIX_EXCEPTION(EComNoSession, EComAbort)
OMBRIX_EXCEPTION(ECarrierLost, EComAbort)
OMBRIX_EXCEPTION(EVersionError, ENonFatalError)
// A virtual operation that a module or command set does not provide.
OMBRIX_EXCEPTION(EAbstractError, Exception)
OMBRIX_EXCEPTION(EConvertError, Exception)
// The lookups of the reply builder: no such value (ends a repetition), and an untranslatable one.
OMBRIX_EXCEPTION(EKeyNotFound, Exception)
OMBRIX_EXCEPTION(EIgnoreValue, Exception)

// An error of the serial, modem or socket layer; its code is the failure value the client sees.
class EPortError : public Exception {
public:
    EPortError(int errorCode, const QString &message) : Exception(message), m_code(errorCode) {}
    int ErrorCode() const { return m_code; }
    const char *ClassName() const override { return "EPortError"; }

private:
    int m_code;
};

namespace uExceptions {
// The message of any exception caught with catch (...): call only inside a handler.
QString currentMessage();
// "  [Unit.Routine]"
QString tag(const QString &unit, const QString &routine);
// Own text + tag + CR + inner message, assigned back to the exception (which the caller rethrows).
void prependWithCR(Exception &e, const QString &text, const QString &unit, const QString &routine);
// String 65011 "An error occurred in %s." around kind ("procedure"/"function") + name + CR LF + inner.
QString routineText(const QString &kind, const QString &qualifiedName, const QString &inner);
// The routine wrapper as a new exception.
Exception wrapRoutine(const QString &kind, const QString &qualifiedName, const QString &inner);
}

inline constexpr const char *CRLF = "\r\n";
