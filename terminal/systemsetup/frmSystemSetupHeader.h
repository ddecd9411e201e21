#pragma once
#include "SetupScreen.h"
#include <array>

class QLabel;
class QLineEdit;

// The console's four station header lines, kept in the site record.
class frmSystemSetupHeader : public SetupScreen {
    Q_OBJECT
public:
    explicit frmSystemSetupHeader(SetupContext &context);

    std::array<QLabel *, 4> lblHeaderN{};  // lblHeader1 .. lblHeader4
    std::array<QLineEdit *, 4> txtHeader{}; // txtHeader1 .. txtHeader4

protected:
    bool LoadScreen() override;
    void FillScreen() override;
    bool CheckEntries() override;
    void BuildSaveBatch(QStringList &setCommands, QStringList &readBack) override;

private:
    QStringList lines() const;
};
