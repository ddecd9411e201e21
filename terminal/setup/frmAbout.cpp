/*
 * Fills a show-only list with the lines SetupScreenText makes from the console's two revision
 * texts and its type; the list is emptied before each fill, so a repeated fill does not double the
 * lines.
 */
#include "frmAbout.h"
#include "ConsoleSetupModel.h"
#include "SetupContext.h"
#include "SetupScreenText.h"
#include <QFrame>
#include <QListWidget>

frmAbout::frmAbout(SetupContext &context) : SetupScreen(context, 4841, "frmAbout", Kind::ShowOnly)
{
    lstAbout = new QListWidget(panel());
    lstAbout->setObjectName(QStringLiteral("lstAbout"));
    lstAbout->setGeometry(8, 8, 361, 242); // about 5415 x 3630 twips
}

void frmAbout::FillAboutList()
{
    const IdentificationMembers &id = m_context.model().identification;
    lstAbout->clear();
    lstAbout->addItems(SetupScreenText::aboutLines(id.ConsoleRevisionText1, id.ConsoleRevisionText2, m_context.bConsoleTypeC()));
}
