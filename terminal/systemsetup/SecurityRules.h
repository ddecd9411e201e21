#pragma once
#include <QString>
#include <QStringList>

struct ConsoleSetupModel;

// The communication security screen: the password switch and code of COMM 1 and COMM 2.
namespace SecurityRules {
constexpr int kCodeLength = 6;

struct Port {
    bool enabled = false;
    QString code;
};
struct Values {
    Port comm1, comm2;
};
Values fromModel(const ConsoleSetupModel &m);
void toModel(const Values &v, ConsoleSetupModel &m);

QStringList readBatch();
// 1 or 2 for the first code with a character outside the codes 32 to 126; 0 when both pass.
int firstUnprintable(const Values &controls);
// What SAVE writes into the model: a port switched off keeps no code.
Values saved(const Values &controls);
// "S53601"/"S53602" + "1" + the code as typed, or + "0"; then the read-back inquiries.
QStringList saveBatch(const Values &controls);
}
