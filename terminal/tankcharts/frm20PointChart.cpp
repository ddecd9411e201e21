/*
 * Shows the lines of one 20-point result file in a dialog and tells its opener once when it is
 * closed. The opener sets onClosed and calls Form_Load before showing the window. Closing can
 * arrive through closeEvent, through done, or through both, and all these ways meet in handBack.
 */
#include "frm20PointChart.h"
#include "GeneralFontWidgets.h"
#include "GeneralSettings.h"
#include "SiteSetupRecord.h"
#include "StringTable.h"
#include "TankChartText.h"
#include <QCloseEvent>
#include <QFileInfo>
#include <QFont>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

frm20PointChart::frm20PointChart(QWidget *siteWindow, const QString &file) : QDialog(siteWindow), m_file(file)
{
    setObjectName(QStringLiteral("frm20PointChart"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    auto *box = new QVBoxLayout(this);
    lblFile = new QLabel(this);
    lblFile->setObjectName(QStringLiteral("lblFile"));
    lblFile->setTextFormat(Qt::PlainText);
    lstChart = new QListWidget(this);
    lstChart->setObjectName(QStringLiteral("lstChart"));
    QFont courier(QStringLiteral("Courier New"));
    // If Courier New is not installed, the hint asks for another typewriter face, which keeps the
    // file's columns aligned.
    courier.setStyleHint(QFont::TypeWriter);
    lstChart->setFont(courier);
    cmdClose = new QPushButton(this);
    cmdClose->setObjectName(QStringLiteral("cmdClose"));
    box->addWidget(lblFile);
    box->addWidget(lstChart);
    box->addWidget(cmdClose, 0, Qt::AlignRight);
    resize(640, 480);
    connect(cmdClose, &QPushButton::clicked, this, &frm20PointChart::cmdClose_Click);
}

void frm20PointChart::Form_Load()
{
    setWindowTitle(TankChartText::Caption(CurrentSite().Label, QStringLiteral("20-Point Chart")));
    cmdClose->setText(LoadResString(1004));
    const QString name = QFileInfo(m_file).fileName();
    const TankChartText::FileText text = TankChartText::ReadResultFile(m_file);
    lstChart->clear();
    if (text.readable) {
        lblFile->setText(name);
        lstChart->addItems(text.lines);
    } else {
        // The window still opens and says which file it could not read.
        lblFile->setText(QStringLiteral("The file %1 could not be read.").arg(name));
    }
    if (General::UseLocalFont) General::ApplyLocalFont(this);
}

void frm20PointChart::cmdClose_Click() { close(); }

void frm20PointChart::closeEvent(QCloseEvent *event)
{
    QDialog::closeEvent(event);
    // An ignored close leaves the window open, so the site window must not come back yet.
    if (event->isAccepted()) handBack();
}

// Escape ends a dialog through reject and done, so closeEvent alone would not catch every way out.
void frm20PointChart::done(int result)
{
    QDialog::done(result);
    handBack();
}

void frm20PointChart::handBack()
{
    // QDialog's closeEvent itself calls reject on a visible dialog, so one close can get here
    // twice. The flag is set before the callback runs, which also covers a close from within it.
    if (m_handedBack) return;
    m_handedBack = true;
    if (onClosed) onClosed();
}
