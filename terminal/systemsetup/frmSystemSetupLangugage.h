/*
 * Declares the language and units screen, which fills its lists, saves the choices and picks the
 * closing message.
 */
#pragma once
#include "SetupScreen.h"

class QComboBox;
class QLabel;

// The console's display language, units and serial output language.
class frmSystemSetupLangugage : public SetupScreen {
    Q_OBJECT
public:
    explicit frmSystemSetupLangugage(SetupContext &context);

    QLabel *lblSystemLanguage, *lblUnits, *lblSerialLanguage;
    QComboBox *cmbbxSystemLanguage, *cmbbxSystemUnits, *cmbbxSystemSerialLanguage;

protected:
    bool LoadScreen() override;
    void FillScreen() override;
    void BuildSaveBatch(QStringList &setCommands, QStringList &readBack) override;
    int SavedMessage() override;

private:
    // The language value last put into a save batch; BuildSaveBatch sets it and SavedMessage reads
    // it.
    qint16 m_sentLanguage = 0;
};
