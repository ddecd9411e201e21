#pragma once
#include "ConsoleSetupModel.h"
#include "DecodeLog.h"
#include "RecordCursor.h"
#include "utilities.h"
#include <QByteArray>

// Field readers of the JQX-M1 set-up parsers: a field that is missing or not a number raises
// utilities::FieldError, so the model keeps its old value.
namespace decoders::JQXM1SetUpCommands::fields {

// A decimal field as every decoder reads one (blanks skipped anywhere, a field of blanks is 0).
inline qint16 number(const QByteArray &reply, qint32 pos, int width)
{
    RecordCursor c(reply, pos, qint32(reply.size()) + 1);
    return qint16(c.dec(width));
}

inline qint32 number32(const QByteArray &reply, qint32 pos, int width)
{
    const QByteArray f = utilities::Mid(reply, pos, width);
    bool ok = false;
    const int v = f.trimmed().toInt(&ok);
    if (f.size() != width || !ok) throw utilities::FieldError("not a number");
    return v;
}

inline QString text(const QByteArray &reply, qint32 pos, int width)
{
    return QString::fromLatin1(utilities::Mid(reply, pos, width));
}

inline JQXM1Members &model() { return consoleSetupModel().jqxm1; }

// Runs one parser: the first error ends it, keeping what it set before; the stop is logged with
// the parser's name.
template <class F>
void trapped(F body, const char *parser = __builtin_FUNCTION())
{
    try {
        body();
    } catch (...) {
        replies::LogDecodeFailure(parser);
    }
}

}
