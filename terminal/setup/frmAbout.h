#pragma once
#include "SetupScreen.h"

class QListWidget;

// The console's own "about" screen: revision header, software number and creation date, and the
// system features, from the i902 reply the ABOUT button read.
class frmAbout : public SetupScreen {
    Q_OBJECT
public:
    explicit frmAbout(SetupContext &context);
    void FillAboutList();

    QListWidget *lstAbout = nullptr;

protected:
    void FillScreen() override { FillAboutList(); }
};
