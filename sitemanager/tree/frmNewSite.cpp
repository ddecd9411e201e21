/*
 * Shows an information text with a check box and stores the user's choice each time the dialog
 * ends. The saving sits in done(), because accept() and reject() both pass through it, so the
 * button, Escape and the window's own close control all store the choice.
 */
#include "frmNewSite.h"
#include "GeneralFontWidgets.h"
#include "GeneralSettings.h"
#include "SettingsStore.h"
#include "StringTable.h"
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QVBoxLayout>

frmNewSite::frmNewSite(QWidget *parent)
    : QDialog(parent)
    , chkNotAgain(new QCheckBox(StringTable::text(4820), this))
    , LabelNewSiteInfo(new QLabel(this))
    , cmdClose(new QPushButton(StringTable::text(1002), this))
{
    setObjectName(QStringLiteral("frmNewSite"));
    setWindowTitle(StringTable::text(4822));
    chkNotAgain->setObjectName(QStringLiteral("chkNotAgain"));
    LabelNewSiteInfo->setObjectName(QStringLiteral("LabelNewSiteInfo"));
    cmdClose->setObjectName(QStringLiteral("cmdClose"));
    // Runs of blanks in the text break its lines.
    LabelNewSiteInfo->setText(StringTable::text(4821).replace(QRegularExpression(QStringLiteral(" {2,}")), QStringLiteral("\n")));
    LabelNewSiteInfo->setWordWrap(true);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(LabelNewSiteInfo);
    layout->addWidget(chkNotAgain);
    layout->addWidget(cmdClose, 0, Qt::AlignRight);
    connect(cmdClose, &QPushButton::clicked, this, &QDialog::accept);
    if (General::UseLocalFont)
        General::ApplyLocalFont(this);
}

// The opposite of the tick; it can still be read after the dialog has closed, as long as the
// object exists.
bool frmNewSite::showAgain() const { return !chkNotAgain->isChecked(); }

void frmNewSite::done(int result)
{
    // A tick is stored as "0", no tick as "1". It is written before the base call, so the setting
    // is in place when finished() is emitted.
    SettingsStore::SaveSetting(SettingsStore::kApp, QStringLiteral("System"), QStringLiteral("ShowNewSite"),
                               chkNotAgain->isChecked() ? QStringLiteral("0") : QStringLiteral("1"));
    QDialog::done(result);
}
