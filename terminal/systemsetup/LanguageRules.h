#pragma once
#include <QList>
#include <QString>
#include <QStringList>
#include <QtGlobal>

struct ConsoleSetupModel;

// The language and units screen: the console's display language, units and serial language.
namespace LanguageRules {

struct Values {
    qint16 systemLanguage = 0;
    qint16 systemUnits = 0; // 1 US, 2 metric
    qint16 serialLanguage = 0;
};
Values fromModel(const ConsoleSetupModel &m);
void toModel(const Values &v, ConsoleSetupModel &m);

struct Positions {
    int system = 0, units = 0, serial = 0;
};

QStringList readBatch();

// The string-table texts of the lists, in list order; a type "C" console has English and
// Chinese for its display and English for its serial output only.
QList<int> systemLanguageTexts(bool typeC);
QList<int> serialLanguageTexts(bool typeC);
QList<int> unitsTexts();

// The list positions of the model's values; a code of 0 or less and a units code outside the
// list are set to 0 in the model, any other code the list does not hold shows English.
Positions fill(Values &v, bool typeC);

// The code of a chosen entry's text (texts compared in the console's order); `fallback` when no
// text is equal.
qint16 systemLanguageOfText(const QString &text, qint16 fallback);
qint16 serialLanguageOfText(const QString &text, qint16 fallback);

// "s51700" + units + language (two digits), "s88300" + serial language (two digits), then the
// read-back inquiries.
QStringList saveBatch(const Values &v);
// 4899 when the console reported back the language sent, else 4900.
int doneMessage(qint16 sent, qint16 reported);
}
