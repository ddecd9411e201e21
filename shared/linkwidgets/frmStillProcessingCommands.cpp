/*
 * Shows a progress window that refuses to close while the caller's callback reports pending work.
 * The callback is asked afresh at each attempt, from both closeEvent and reject, so the window can
 * be closed as soon as the work is done.
 */
#include "GeneralFontWidgets.h"
#include "frmStillProcessingCommands.h"
#include "GeneralFonts.h"
#include "GeneralSettings.h"
#include "StringTable.h"
#include <QCloseEvent>
#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>

frmStillProcessingCommands::frmStillProcessingCommands(const QString &siteLabel, std::function<bool()> stillProcessing,
                                                       QWidget *owner)
    : QDialog(owner), m_stillProcessing(std::move(stillProcessing))
{
    setWindowFlags(windowFlags() & ~(Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
    setWindowTitle(QStringLiteral("Ombrix [ ") + siteLabel + QStringLiteral(" ]"));
    setFont(QFont(QStringLiteral("Arial"), 8));
    auto *layout = new QVBoxLayout(this);
    lblAwaitingResponse = new QLabel(StringTable::text(5098), this);
    QFont bold = lblAwaitingResponse->font();
    bold.setBold(true);
    lblAwaitingResponse->setFont(bold);
    lblAwaitingResponse->setObjectName(QStringLiteral("lblAwaitingResponse"));
    ProgBar = new QProgressBar(this);
    ProgBar->setObjectName(QStringLiteral("ProgBar"));
    ProgBar->setTextVisible(false);
    layout->addWidget(lblAwaitingResponse);
    layout->addWidget(ProgBar);
    resize(406, 137);
    if (General::UseLocalFont) General::ApplyLocalFont(this);
}

void frmStillProcessingCommands::closeEvent(QCloseEvent *event)
{
    // The callback is tested first because calling an empty std::function throws; without one the
    // window closes normally.
    if (m_stillProcessing && m_stillProcessing()) event->ignore();
    else event->accept();
}

void frmStillProcessingCommands::reject()
{
    // Escape reaches a QDialog through reject without a close event, so the same test is needed
    // here.
    if (m_stillProcessing && m_stillProcessing()) return;
    QDialog::reject();
}
