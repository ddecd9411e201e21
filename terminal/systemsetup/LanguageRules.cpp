/*
 * Maps language and units codes to list positions and texts, and chosen texts back to codes. The
 * model's values are copied into Values; fill corrects that copy and gives the positions, and
 * toModel puts it back. Both lists come from one table, shortened for a type "C" console, so the
 * same position can stand for different languages in the two lists.
 */
#include "LanguageRules.h"
#include "ConsoleSetupModel.h"
#include "SetupClock.h"
#include "StringTable.h"

namespace LanguageRules {

namespace {
struct Entry {
    qint16 code;
    int text;
};
// List order of the display language list; the serial list has the same without Chinese.
const Entry kSystem[] = {{1, 2001}, {15, 4867}, {2, 4712}, {3, 4713}, {5, 4715},
                         {4, 4714}, {11, 4722}, {6, 4716}, {9, 4719}, {7, 4717}};
// The order in which a chosen entry's text is compared.
const Entry kCompare[] = {{1, 2001}, {2, 4712}, {3, 4713}, {5, 4715}, {15, 4867},
                          {4, 4714}, {11, 4722}, {6, 4716}, {9, 4719}, {7, 4717}};

QList<Entry> systemList(bool typeC)
{
    QList<Entry> l(std::begin(kSystem), std::end(kSystem));
    // Takes the first two entries of kSystem, so codes 1 and 15 must stay at its head.
    return typeC ? l.mid(0, 2) : l;
}

QList<Entry> serialList(bool typeC)
{
    QList<Entry> l;
    // Code 15 is dropped before the list is shortened, which leaves code 1 alone on a type "C"
    // console.
    for (const Entry &e : kSystem)
        if (e.code != 15) l << e;
    return typeC ? l.mid(0, 1) : l;
}

int positionOf(qint16 &code, const QList<Entry> &list)
{
    // Only a code of 0 or less is rewritten. A positive code missing from the list also gives
    // position 0 but is kept: code 9 on a type "C" console shows the first entry and stays 9 in
    // Values.
    if (code <= 0) {
        code = 0;
        return 0;
    }
    for (int i = 0; i < list.size(); ++i)
        if (list[i].code == code) return i;
    return 0;
}

qint16 codeOfText(const QString &text, qint16 fallback, bool serial)
{
    // The texts come from the string table, so the comparison needs the same table texts that
    // filled the list. If two entries had equal texts, the earlier one in kCompare would win. For
    // the serial language code 15 is passed over, and its text gives the fallback.
    for (const Entry &e : kCompare)
        if (!(serial && e.code == 15) && StringTable::text(e.text) == text) return e.code;
    return fallback;
}

QList<int> texts(const QList<Entry> &list)
{
    QList<int> out;
    for (const Entry &e : list) out << e.text;
    return out;
}
}

Values fromModel(const ConsoleSetupModel &m)
{
    return {m.units.LanguageAndUnits[0], m.units.LanguageAndUnits[1], m.jqxm1.SerialLanguage};
}

void toModel(const Values &v, ConsoleSetupModel &m)
{
    // Index 0 holds the language and index 1 the units, the order fromModel reads them in.
    m.units.LanguageAndUnits = {v.systemLanguage, v.systemUnits};
    m.jqxm1.SerialLanguage = v.serialLanguage;
}

QStringList readBatch() { return {QStringLiteral("i51700"), QStringLiteral("i88300")}; }

QList<int> systemLanguageTexts(bool typeC) { return texts(systemList(typeC)); }
QList<int> serialLanguageTexts(bool typeC) { return texts(serialList(typeC)); }
QList<int> unitsTexts() { return {1046, 1047}; }

Positions fill(Values &v, bool typeC)
{
    Positions p;
    p.system = positionOf(v.systemLanguage, systemList(typeC));
    // Units codes start at 1 and positions at 0, so code 2 is position 1. Code 3 would be position
    // 2, outside the list: the first entry is shown, but the stored code becomes 0, not 1.
    p.units = v.systemUnits - 1;
    if (p.units < 0 || p.units >= unitsTexts().size()) {
        v.systemUnits = 0;
        p.units = 0;
    }
    p.serial = positionOf(v.serialLanguage, serialList(typeC));
    return p;
}

qint16 systemLanguageOfText(const QString &text, qint16 fallback) { return codeOfText(text, fallback, false); }
qint16 serialLanguageOfText(const QString &text, qint16 fallback) { return codeOfText(text, fallback, true); }

QStringList saveBatch(const Values &v)
{
    // The units digit comes before the language, the reverse of their order in the model: units 2
    // with language 15 give "s51700215".
    return {QStringLiteral("s51700") + QString::number(v.systemUnits % 10) + SetupClock::twoDigits(v.systemLanguage),
            QStringLiteral("s88300") + SetupClock::twoDigits(v.serialLanguage), QStringLiteral("i51700"),
            QStringLiteral("i88300")};
}

int doneMessage(qint16 sent, qint16 reported) { return sent == reported ? 4899 : 4900; }

}
