/*
 * Lists a text in a modal dialog of fixed size. The owner calls FillList before exec, and must
 * keep its own copy if it needs the text afterwards.
 */
#include "frmResults.h"
#include "SetupWindow.h"
#include "StringTable.h"
#include <QListWidget>
#include <QPushButton>

frmResults::frmResults(QWidget *owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("frmResults"));
    setModal(true);
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setWindowTitle(SetupWindow::CaptionFor(5079));
    setFixedSize(480, 300);
    lstResults = new QListWidget(this);
    lstResults->setObjectName(QStringLiteral("lstResults"));
    lstResults->setGeometry(8, 8, 464, 240);
    cmdOK = new QPushButton(LoadResString(1002), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdOK->setGeometry(392, 260, 80, 28);
    connect(cmdOK, &QPushButton::clicked, this, &frmResults::cmdOK_Click);
}

void frmResults::FillList(QString &text)
{
    // Splitting an empty text would still give one empty piece and so a blank row. A closing
    // carriage return does add one: "A\rB\r" makes three rows, the last blank.
    if (!text.isEmpty()) lstResults->addItems(text.split(QLatin1Char('\r')));
    text.clear();
}
