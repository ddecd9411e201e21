/*
 * Builds the getting-started dialog from string-table texts and stores the user's choice when it
 * closes. The constructor makes the widgets as children of the dialog, lays them out, then applies
 * the font and last the fixed frame. The close button, Escape and the window's own close control
 * lead through QDialog to done, which writes ShowIntro for the next start.
 */
#include "frmIntro.h"
#include "GeneralFontWidgets.h"
#include "FixedWindow.h"
#include "General.h"
#include "SettingsStore.h"
#include "StringTable.h"
#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

// The strings are joined in reading order, not by number: 11 and 12 enclose the product name, then
// 5 to 10 follow. Only 6 and 7 stand on adjoining lines; an empty line separates the others. Being
// static, it can be called while the members are still being initialised.
QString frmIntro::stepsText()
{
    const QString crlf = QStringLiteral("\r\n");
    return LoadResString(11) + QStringLiteral("Ombrix") + LoadResString(12) + crlf + crlf + LoadResString(5) + crlf + crlf
         + LoadResString(6) + crlf + LoadResString(7) + crlf + crlf + LoadResString(8) + crlf + crlf + LoadResString(9)
         + crlf + crlf + LoadResString(10);
}

frmIntro::frmIntro(QWidget *parent)
    : QDialog(parent)
    , picGettingStarted(new QLabel(this))
    , lblTitle(new QLabel(LoadResString(2), this))
    , lblText(new QLabel(stepsText(), this))
    , chkNotAgain(new QCheckBox(LoadResString(1), this))
    , cmdHelp(new QPushButton(LoadResString(1001), this))
    , cmdClose(new QPushButton(LoadResString(1002), this))
{
    setWindowTitle(QStringLiteral("Ombrix"));
    picGettingStarted->setObjectName(QStringLiteral("picGettingStarted"));
    lblTitle->setObjectName(QStringLiteral("lblTitle"));
    lblText->setObjectName(QStringLiteral("lblText"));
    chkNotAgain->setObjectName(QStringLiteral("chkNotAgain"));
    cmdHelp->setObjectName(QStringLiteral("cmdHelp"));
    cmdClose->setObjectName(QStringLiteral("cmdClose"));
    QFont title(QStringLiteral("Arial"), 12, QFont::Bold);
    lblTitle->setFont(title);
    lblText->setFrameShape(QFrame::Box);
    // Made without a parent; addLayout below hands it to the dialog's layout, which then owns it.
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(chkNotAgain);
    buttons->addStretch();
    buttons->addWidget(cmdHelp);
    buttons->addWidget(cmdClose);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(picGettingStarted);
    layout->addWidget(lblTitle);
    layout->addWidget(lblText);
    layout->addLayout(buttons);
    // The dialog keeps the size its contents ask for, so longer texts or a larger font widen it
    // and the user cannot resize it.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    connect(cmdClose, &QPushButton::clicked, this, &QDialog::accept);
    cmdHelp->setEnabled(false); // no help file on this platform
    General::LoadDefaultCharset(false);
    if (General::UseLocalFont)
        General::ApplyLocalFont(this);
    // A fixed border: no maximise button, and it cannot be moved.
    FixedWindow::apply(this, FixedWindow::NotMovable);
    raise();
}

void frmIntro::done(int result)
{
    // Written before the base class ends exec, so the choice is stored by the time the launcher
    // goes on.
    SettingsStore::SaveSetting(SettingsStore::kApp, QStringLiteral("System"), QStringLiteral("ShowIntro"),
                               chkNotAgain->isChecked() ? QStringLiteral("0") : QStringLiteral("1"));
    QDialog::done(result);
}
