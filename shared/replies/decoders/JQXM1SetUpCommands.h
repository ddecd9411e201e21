#pragma once
#include <QByteArray>
#include <QtGlobal>

// Set-up replies of the JQX-M1 family into the console setup model (i501 to i55C, i60B, i633, i795 to i797, i881 to i88C, display replies I@A2 and I7B1).
// Decoders trap their own errors: the first one ends the decoding of the reply, and what was
// handed to a writer before stays stored. They read the decoding context (DecodingContext.h).
namespace decoders {
namespace JQXM1SetUpCommands {
void ParseSystemDateTime(const QByteArray &reply, qint32 endPosition);
void ParsePrinter50C(const QByteArray &reply, qint32 endPosition);
void ParseTemperature50D(const QByteArray &reply, qint32 endPosition);
void ParseTemperature50E(const QByteArray &reply, qint32 endPosition);
void ParseAutoPrint511(const QByteArray &reply, qint32 endPosition);
void ParseAutoPrint512(const QByteArray &reply, qint32 endPosition);
void ParseAutoPrint544(const QByteArray &reply, qint32 endPosition);
void ParseEuroProtocol514(const QByteArray &reply, qint32 endPosition);
void ParseDaylightSavingSwitch(const QByteArray &reply, qint32 endPosition);
void ParseDaylightSaving(const QByteArray &reply, qint32 endPosition);
void ParseEuroProtocol51F(const QByteArray &reply, qint32 endPosition);
void ParseAutoDialPhoneNumber(const QByteArray &reply, qint32 endPosition);
void ParseAutoDial526(const QByteArray &reply, qint32 endPosition);
void ParseAutoDial527(const QByteArray &reply, qint32 endPosition);
void ParseAutoDialAlarms(const QByteArray &reply, qint32 endPosition);
void ParseSecurityCodes(const QByteArray &reply, qint32 endPosition);
void ParseAlarmRelay(const QByteArray &reply, qint32 endPosition);
void ParseDPXReport795(const QByteArray &reply, qint32 endPosition);
void ParseDPXReport796(const QByteArray &reply, qint32 endPosition);
void ParseDPXReport797(const QByteArray &reply, qint32 endPosition);
void ParseTankSetup60B(const QByteArray &reply, qint32 endPosition);
void ParseEuroProtocol633(const QByteArray &reply, qint32 endPosition);
void ParseCommPort881(const QByteArray &reply, qint32 endPosition);
void ParseLanguage(const QByteArray &reply, qint32 endPosition);
void ParseCommPort884(const QByteArray &reply, qint32 endPosition);
void ParseModem885(const QByteArray &reply, qint32 endPosition);
void ParseAdvancedComm886(const QByteArray &reply, qint32 endPosition);
void ParseCommType(const QByteArray &reply, qint32 endPosition);
void ParsePrinter88B(const QByteArray &reply, qint32 endPosition);
void ParseAdvancedComm88C(const QByteArray &reply, qint32 endPosition);
void ParseMeterEvents(const QByteArray &reply, qint32 endPosition);
void ParseMeterMap(const QByteArray &reply, qint32 endPosition);

// The first line of the text, which loses it and its separator (CR, CR LF or LF).
QByteArray NextLine(QByteArray &text);
// Every run of blanks made one blank.
QByteArray CollapseBlanks(const QByteArray &text);
}
}
