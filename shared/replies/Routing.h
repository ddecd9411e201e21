#pragma once
#include <QByteArray>
#include <QtGlobal>

// The routing tables of the dispatchers: function code -> decoder entry point.
namespace parser::routing {

struct Call {
    const QByteArray &reply;
    qint32 end;
    bool display;
    qint16 item;
    qint16 code;
    qint16 units;
};

using Invoker = void (*)(const Call &);

// The computer-format entry point for group character and function code; null when none.
Invoker computerRoute(quint8 group, qint16 code);
// The model-M2 entry point for the three-character echo; null when none.
Invoker m2Route(char family, char code1, char code2);

// Reports the call to the observer; false when the observer asks to skip the decoder.
bool notify(const char *decoder, const Call &call, qint16 sensorType = 0);

}
