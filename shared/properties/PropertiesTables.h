#pragma once
#include <QString>
#include <QStringList>
#include <QtGlobal>

struct SiteSetupRecord;

// The fixed tables of the site properties dialog: list rows, code conversions and default colours.
namespace PropertiesTables {
// Speed lists: positions 0..10 of 300 .. 57600 bit/s.
// The position of the speed, 4 (9600) for any other value, never past `lastPosition`.
int SpeedToListIndex(qint32 speed, int lastPosition);
// "" for a position outside 0..10.
QString ListIndexToSpeed(int position);
// The modem command that locks the link rate; "&N0" (free) for 9, 10 and any other position.
QString SpeedLockCommand(int position);

// The text of an end-of-text list entry for a character code 0..127 ("" outside).
QString EtxEntryText(int code);

// The console-type list rows after the "None" row, without and with the long part.
QStringList TankGaugeModels(bool withLongList);
// The JQX-M2 entry: "JQX-M2/Zt " and the word for emulation.
QString JqxM2Entry();
// What the dialog shows as fixed text for a console type ("" for an unknown code).
QString ConsoleTypeFixedText(const QString &code);
// The row of the console-type list for a console type, given the list's base (1 with "None").
int ConsoleTypeRow(const QString &code, int gaugeListBase);
// The console type saved for a position of the console-type list after its "None" row (-1 the
// "None" row itself); "" for a position the list does not have.
QString ConsoleTypeForPosition(int position);
// The dispenser type saved for a position after the list's "None" row: -1 "0", 0 "1", 1 "2"; "".
QString DispenserTypeForPosition(int position);
// "None", "Talvis 500", "Brenlo" for "0", "1", "2"; "" otherwise.
QString DispenserTypeText(const QString &dispType);

// The caption: Ombrix [ Site Id n ][ label ] [ properties ].
QString Caption(qint32 siteId, const QString &label);
// A stored security code as the code box shows it: a number padded with zeros to six digits;
// anything else as stored.
QString SecurityCodeText(const QString &stored);
// A row of the code-indexed lists (language, units): code - 1 above 0, else the code; -1 when
// the value is not a number.
int CodeRow(const QString &value);
// Help topic of a page: 20 graphics, 76 advanced options, 74 the others.
int HelpContextForPage(int page);

// Default tank colours (stored colour values) of tank 1..32.
struct TankColours {
    qint32 fill, empty, level, text, back;
};
TankColours DefaultTankColours(int tank);

// The console-port filter: the key code kept (0 when discarded), and the text corrected first.
int FilterPortKey(int keyAscii, QString &text);

// Caption left-aligned in `width` characters (cut when longer), then the value.
QString ValueLine(const QString &caption, int width, const QString &value);
// The preview's value lines of a tank: twelve for the text panel, four for the round tank.
QStringList PreviewValueLines(int tank, bool roundTank);
}
