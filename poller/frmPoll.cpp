/*
 * Puts a small fixed-size window around one poll run, which it creates and owns, so the run lasts
 * as long as the window. Caption changes of the run become the window title, and the button and
 * the closing of the window both end the run through the same call.
 */
#include "frmPoll.h"
#include "GeneralFontWidgets.h"
#include "GeneralSettings.h"
#include "PollerRun.h"
#include "StringTable.h"
#include <QApplication>
#include <QCloseEvent>
#include <QListWidget>
#include <QPushButton>

frmPoll::frmPoll(qint32 siteId, LinkFactory factory, QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowMinimizeButtonHint
                          | Qt::WindowCloseButtonHint | Qt::WindowTitleHint),
      m_run(std::make_unique<PollerRun>(siteId, std::move(factory)))
{
    QFont f(QStringLiteral("Arial"));
    f.setPointSizeF(9.75);
    setFont(f);
    cmdClose = new QPushButton(StringTable::text(4815), this);
    cmdClose->setObjectName(QStringLiteral("cmdClose"));
    cmdClose->adjustSize();
    cmdClose->move(8, 8);
    // The window shows the button alone; the request list lies below it.
    setFixedSize(cmdClose->x() + cmdClose->width() + 33, cmdClose->y() + cmdClose->height() + 33);
    lstRequests = new QListWidget(this);
    lstRequests->setObjectName(QStringLiteral("lstRequests"));
    // Needs the fixed size set before it: the top edge is 10 pixels past the window's bottom.
    lstRequests->setGeometry(0, height() + 10, width(), 40);
    connect(cmdClose, &QPushButton::clicked, this, &frmPoll::cmdClose_Click);
    connect(m_run.get(), &PollerRun::captionChanged, this, &frmPoll::UpdateCaption);
    // The signal reports later changes only, so the caption the run has already is fetched once
    // here.
    UpdateCaption(m_run->caption());
    // The language setting (read from the database when unset) picks the local-language font.
    General::LoadDefaultCharset();
    if (General::UseLocalFont)
        General::ApplyLocalFont(this);
}

// Defined here, where PollerRun is complete: the header only declares it, and unique_ptr needs the
// full type to delete it.
frmPoll::~frmPoll() = default;

bool frmPoll::start() { return m_run->start(); }

void frmPoll::UpdateCaption(const QString &caption) { setWindowTitle(caption); }

void frmPoll::cmdClose_Click()
{
    // Qt stacks override cursors, so this one needs its own restore after endPoll() has returned.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    m_run->endPoll();
    QApplication::restoreOverrideCursor();
}

void frmPoll::closeEvent(QCloseEvent *event)
{
    // Closing the window ends the run the same way.
    m_run->endPoll();
    event->accept();
}
