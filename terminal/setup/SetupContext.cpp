/*
 * Forwards each call to the site window's logic, the shared console model or the current site
 * record and keeps no copies, so callers see the present values.
 */
#include "SetupContext.h"
#include "ConsoleSetupModel.h"
#include "SiteSetupRecord.h"
#include "frmTankGraphics.h"

RequestEngine &SetupContext::engine() const { return m_site.logic().engine(); }
SiteWindowState &SetupContext::state() const { return m_site.logic().state(); }
ConsoleSetupModel &SetupContext::model() const { return consoleSetupModel(); }
// Returned by reference so that a progress window can set the site window's own flag.
bool &SetupContext::bSetupBatchCommError() const { return state().bSetupBatchCommError; }
bool SetupContext::bConsoleTypeC() const { return state().bConsoleTypeC; }
QString SetupContext::consoleType() const { return CurrentSite().EquipmentType.toUpper(); }
void SetupContext::clearRequestList() const { m_site.logic().ClearRequestList(); }

void SetupContext::showCommWindow() const
{
    engine().showCommWindow();
    m_site.show();
    m_site.raise();
}
