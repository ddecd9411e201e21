/*
 * Edits the four station header lines, which are filled from and stored in the current site's
 * record. CheckEntries stores the typed lines and then checks them, and BuildSaveBatch turns the
 * same text boxes into console commands.
 */
#include "frmSystemSetupHeader.h"
#include "HeaderRules.h"
#include "SiteSetupRecord.h"
#include "StringTable.h"
#include "SystemSetupControls.h"
#include "modModelessMsgBox.h"
#include <QLabel>
#include <QLineEdit>

namespace ssc = SystemSetupControls;

frmSystemSetupHeader::frmSystemSetupHeader(SetupContext &context) : SetupScreen(context, 4869, "frmSystemSetupHeader")
{
    for (int n = 0; n < 4; ++n) {
        const QByteArray digit = QByteArray::number(n + 1);
        // The joined name is a temporary that lives until the end of this statement, which is long
        // enough because the builder copies it into the object name.
        lblHeaderN[n] = ssc::label(panel(), ("lblHeader" + digit).constData(), 16, 24 + 48 * n, 120);
        txtHeader[n] = ssc::textBox(panel(), ("txtHeader" + digit).constData(), 144, 24 + 48 * n, 200);
        txtHeader[n]->setMaxLength(HeaderRules::kLineLength);
        watchChanges(txtHeader[n]);
    }
}

bool frmSystemSetupHeader::LoadScreen()
{
    for (int n = 0; n < 4; ++n) lblHeaderN[n]->setText(LoadResString(4870 + n));
    return true;
}

void frmSystemSetupHeader::FillScreen()
{
    const QStringList shown = HeaderRules::fill(CurrentSite());
    // value gives an empty text for a missing line, so a list shorter than four clears the
    // remaining boxes.
    for (int n = 0; n < 4; ++n) txtHeader[n]->setText(shown.value(n));
}

QStringList frmSystemSetupHeader::lines() const
{
    QStringList out;
    for (QLineEdit *t : txtHeader) out << t->text();
    return out;
}

bool frmSystemSetupHeader::CheckEntries()
{
    // The lines reach the site record before the check: CANCEL after a refusal shows the edits.
    HeaderRules::store(CurrentSite(), lines());
    const int bad = HeaderRules::firstUnprintable(lines());
    if (bad < 0) return true;
    modModelessMsgBox::ModelessMsgBox(LoadResString(4968) + lblHeaderN[bad]->text(), 0, QStringLiteral("Ombrix"));
    return false;
}

void frmSystemSetupHeader::BuildSaveBatch(QStringList &setCommands, QStringList &readBack)
{
    const QStringList batch = HeaderRules::saveBatch(lines());
    setCommands = batch.mid(0, 4);
    readBack = batch.mid(4);
}
