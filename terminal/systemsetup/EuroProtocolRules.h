#pragma once
#include <QStringList>
#include <QtGlobal>

struct ConsoleSetupModel;

// The euro protocol screen: four one-digit settings, each a list position or a check box.
namespace EuroProtocolRules {

struct Values {
    qint16 hProtocolFormat = 0, euroProtocolPrefix = 0, stickHeightOffset = 0, leakTestFormat = 0;
};
Values fromModel(const ConsoleSetupModel &m);
void toModel(const Values &v, ConsoleSetupModel &m);

struct Controls {
    int hProtocolFormat = 0, euroProtocolPrefix = 0;
    bool stickHeightOffset = false;
    int leakTestFormat = 0;
};

QStringList readBatch();
// Each list holds two entries; a value no position matches is set to 0 in the model.
Controls fill(Values &v);
// "S51400", "S51F00", "S60B00", "S63300" each + one digit, then the read-back inquiries (in
// their own order).
QStringList saveBatch(const Controls &c);
}
