/*
 * Keeps exception messages in two forms and builds the longer texts that outer layers put around
 * an inner message.
 */
#include "uExceptions.h"
#include "StringTable.h"

Exception::Exception(const QString &message) { setMessage(message); }
Exception::~Exception() = default;

void Exception::setMessage(const QString &message)
{
    m_message = message;
    // what() returns a pointer into this array, so both forms must change together, and an earlier
    // what() pointer must not be used after this call.
    m_utf8 = message.toUtf8();
}

namespace uExceptions {
QString currentMessage()
{
    try {
        // Rethrows the exception being handled to learn its type; with none active, this ends the
        // program through std::terminate. Exception must be caught before its base std::exception,
        // or its UTF-8 text would be decoded as local 8-bit.
        throw;
    } catch (const Exception &e) {
        return e.Message();
    } catch (const std::exception &e) {
        return QString::fromLocal8Bit(e.what());
    } catch (...) {
        return QStringLiteral("Unknown exception.");
    }
}

QString tag(const QString &unit, const QString &routine)
{
    return QStringLiteral("  [") + unit + QLatin1Char('.') + routine + QLatin1Char(']');
}

void prependWithCR(Exception &e, const QString &text, const QString &unit, const QString &routine)
{
    e.setMessage(text + tag(unit, routine) + QLatin1Char('\r') + e.Message());
}

QString routineText(const QString &kind, const QString &qualifiedName, const QString &inner)
{
    QString format = StringTable::text(65011);
    if (format.isEmpty())
        format = QStringLiteral("An error occurred in %s.");
    return QString(format).replace(QStringLiteral("%s"),
                                   kind + QLatin1Char(' ') + qualifiedName + QLatin1String(CRLF) + inner);
}

Exception wrapRoutine(const QString &kind, const QString &qualifiedName, const QString &inner)
{
    return Exception(routineText(kind, qualifiedName, inner));
}
}
