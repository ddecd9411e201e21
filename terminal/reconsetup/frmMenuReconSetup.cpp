/*
 * Builds the table of a three-button menu once and hands it to SetupMenu, which creates the
 * buttons, sends a clicked button's reads and opens its target. Form_Load lets the base class do
 * its work first and then replaces one caption.
 */
#include "frmMenuReconSetup.h"
#include "ReconSetupRules.h"
#include "SetupMenuTables.h"
#include <QPushButton>

namespace {
// Fixes the last argument at true, so entries made here ask for the load test unless the caller
// clears it, as the closing entry does.
SetupMenuButton reconButton(const char *control, const char *caption, int string, int row, int col, QStringList reads,
                            const char *target)
{
    return SetupMenuTables::readButton(control, caption, string, row, col, std::move(reads), target, true);
}
}

const SetupMenuTable &frmMenuReconSetup::table()
{
    static const SetupMenuTable t = [] {
        SetupMenuButton back = reconButton("cmdBackSysSetup", "BACK TO MENU", 0, 1, 0, {}, "");
        back.action = SetupMenuButton::Action::Close;
        back.testsLoadComplete = false;
        return SetupMenuTable{QStringLiteral("frmMenuReconSetup"), 5220,
                              {reconButton("cmdReports", "REPORTS", 5221, 1, 1, ReconSetupRules::reportReads(), "frmSetupDPXReport"),
                               reconButton("cmdMeterMap", "METER MAP", 5222, 1, 2, {"i61500", "I7B100"}, "frmJQXM1MeterMap"),
                               back}};
    }();
    return t;
}

frmMenuReconSetup::frmMenuReconSetup(SetupContext &context) : SetupMenu(context, table()) {}

void frmMenuReconSetup::Form_Load()
{
    // The base sets each button's text from its captionString, which is 0 for the closing button,
    // so the literal caption must be set after this call.
    SetupMenu::Form_Load();
    // BACK TO MENU keeps its design caption.
    if (auto *b = findChild<QPushButton *>(QStringLiteral("cmdBackSysSetup"))) b->setText(QStringLiteral("BACK TO MENU"));
}
