#pragma once
#include <QString>
#include <QVariantList>
#include <QStringList>

class Exception;

// Small text routines shared by the server's modules.
namespace uStrings {
// Readable text of an enumeration value's name: "msModemNoCarrier" gives "Modem No Carrier".
QString EnumDisplayName(const QString &valueName);
void ReplaceAllInPlace(QString &text, const QString &oldText, const QString &newText);
QString ReplaceAll(const QString &text, const QString &oldText, const QString &newText);
QString PadRightWith(const QString &text, QChar ch, int length);
// "true"/"false"; mode 0 all upper case, 1 unchanged, 2 first letter upper case.
QString BoolToText(bool value, int caseMode);
bool IsTrueText(const QString &text);
bool AddMessageLine(QString &msg, const Exception *e, const QString &text);
// A number written with any decimal separator; a "?" gives 0. Throws EConvertError.
double StrToFloatAnySeparator(const QString &text);
QString FloatToStrWithSeparator(const QString &format, QChar separator, double value);
// The server's message formats: %s, %d, %u, %x, with an optional index ("%1:d") and
// precision ("%.4d"); "%%" is a percent sign.
QString Fmt(const QString &format, const QVariantList &args);
// What a station's reply or session lacks when the definition database "Trellon" holds no rows
// for it (`what` names them), with the command that loads an installation's definitions.
QString MissingDefinitions(const QString &what);
// A string-table text run through Fmt.
QString FmtRes(int number, const QVariantList &args = {});
}
