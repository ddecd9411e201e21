/*
 * Shows one filled report database as pages laid out by a template, on screen, on a printer or in
 * a PDF file. SelectCrystalReport has to succeed first: it loads the template, opens the data
 * source and marks the viewer ready, after which DisplayCrystalReport places the window and draws
 * page one. Screen, print and PDF each build their own ReportPages from the same layout, head and
 * connection, so they show the same report. The owning report window is optional and is used for
 * its progress bar.
 */
#include "frmReportView.h"
#include "Clock.h"
#include "ErrorReport.h"
#include "GeneralText.h"
#include "OmbrixADODB.h"
#include "Paths.h"
#include "frmReports.h"
#include "ReportTypes.h"
#include "modErrorLog.h"
#include "modModelessMsgBox.h"
#include <QApplication>
#include <QCloseEvent>
#include <QEventLoop>
#include <QRandomGenerator>
#include <QTimer>
#include "GeneralSettings.h"
#include "SettingsStore.h"
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QTextDocument>
#include <QVBoxLayout>

frmReportView::frmReportView(frmReports *owner)
    : m_owner(owner)
{
    setObjectName(QStringLiteral("frmReportView"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Report"));
    resize(631, 451); // 9465 by 6765 twips
    CRViewer1 = new QScrollArea(this);
    CRViewer1->setObjectName(QStringLiteral("CRViewer1"));
    CRViewer1->setAlignment(Qt::AlignHCenter);
    lblPage = new QLabel(CRViewer1);
    CRViewer1->setWidget(lblPage);
    auto button = [this](const char *name, const QString &text) {
        auto *b = new QPushButton(text, this);
        b->setObjectName(QString::fromLatin1(name));
        return b;
    };
    cmdPrevious = button("cmdPrevious", QStringLiteral("<"));
    cmdNext = button("cmdNext", QStringLiteral(">"));
    cmdPrint = button("cmdPrint", QStringLiteral("Print..."));
    cmdPdf = button("cmdPdf", QStringLiteral("PDF"));
    auto *bar = new QHBoxLayout;
    for (QPushButton *b : {cmdPrevious, cmdNext, cmdPrint, cmdPdf})
        bar->addWidget(b);
    bar->addStretch();
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addLayout(bar);
    layout->addWidget(CRViewer1); // the viewer always fills the window
    connect(cmdPrevious, &QPushButton::clicked, this, [this] { showPage(std::max(1, m_pageNumber - 1)); });
    // No upper limit is needed: past the last page showPage fails and the current page stays.
    connect(cmdNext, &QPushButton::clicked, this, [this] { showPage(m_pageNumber + 1); });
    connect(cmdPrint, &QPushButton::clicked, this, &frmReportView::print);
    connect(cmdPdf, &QPushButton::clicked, this, &frmReportView::exportPdf);
}

// The connection name is empty until a data source was tried. The temporary handle used for
// closing is gone by the end of its statement, as removeDatabase wants no handle left in use.
frmReportView::~frmReportView()
{
    if (!m_connection.isEmpty() && QSqlDatabase::contains(m_connection)) {
        QSqlDatabase::database(m_connection, false).close();
        QSqlDatabase::removeDatabase(m_connection);
    }
}

namespace {
// One pause function shared by all viewers; while it is empty, retry waits in an event loop.
std::function<void(int)> &retryPause()
{
    static std::function<void(int)> pause;
    return pause;
}
}

void frmReportView::setRetryPause(std::function<void(int)> pause) { retryPause() = std::move(pause); }

// Ten attempts have at most nine pauses between them, so a step that keeps failing holds the
// caller for about 0.9 to 23.4 seconds plus its own time. Only the last failure is shown and
// logged.
bool frmReportView::retry(const QString &routine, const std::function<bool(QString &why)> &step)
{
    QString why;
    for (int failures = 0;;) {
        if (step(why))
            return true;
        if (++failures >= 10)
            break;
        const int ms = OmbrixADODB::pauseMillis(QRandomGenerator::global()->generateDouble());
        if (retryPause()) {
            retryPause()(ms);
        } else {
            // The local event loop keeps windows painting and answering, so other events of the
            // program are handled before this call returns.
            QEventLoop wait;
            QTimer::singleShot(ms, &wait, &QEventLoop::quit);
            wait.exec();
        }
    }
    const ErrorReport::Failure f{QStringLiteral("Ombrix"), -2147467259, why};
    modModelessMsgBox::ModelessMsgBox(ErrorReport::ErrorReportText(f, QStringLiteral("frmReportView"), routine), 0);
    modErrorLog::LogError(QString(), QStringLiteral("frmReportView:") + routine,
                          QStringLiteral("Err: %1 Desc: %2").arg(f.number).arg(why), QString());
    return false;
}

// Changes only the head, so it affects pages built afterwards. The named font is the fallback when
// the setting is missing.
void frmReportView::ChangeReportFont()
{
    m_head.fontFamily = SettingsStore::GetSetting(SettingsStore::kApp, QStringLiteral("System"), QStringLiteral("UnicodeFont"),
                                                  QStringLiteral("WenQuanYi Micro Hei"));
}

// setHead has to be called before this, since it replaces the whole head and would drop the title
// and font set here. Success moves the owner's progress by six steps; a failed template load by
// none, a failed data source by three.
bool frmReportView::SelectCrystalReport(const QString &ReportFile, const QString &reportName, const QString &ReportDBfileName)
{
    auto bump = [this] {
        if (m_owner)
            m_owner->BumpProgress();
    };
    const QString routine = QStringLiteral("SelectCrystalReport");
    if (!retry(routine, [&](QString &why) { return ReportLayout::load(ReportFile, m_layout, &why); }))
        return false;
    bump();
    if (General::LanguageCode == 15)
        ChangeReportFont();
    bump();
    bump();
    // The object's address keeps the name unique among living viewers, so several can hold their
    // own connection at once.
    m_connection = QStringLiteral("ReportView%1").arg(quintptr(this));
    // The report data source is opened by its name alone: no user and no password.
    if (!retry(routine, [&](QString &why) {
            return OmbrixADODB::OpenDataSource(ReportDBfileName, m_connection, QString(), &why);
        }))
        return false;
    bump();
    bump();
    m_head.title = ReportTypes::documentTitle(reportName);
    // A run time given through setHead is kept; otherwise it is taken once here, so each page and
    // later print carries the same time.
    if (!m_head.runTime.isValid())
        m_head.runTime = Clock::now();
    setWindowTitle(QStringLiteral("Ombrix ") + reportName);
    bump();
    // Set last, because pages() and the activation handling rely on both the layout and the
    // connection.
    m_ready = true;
    return true;
}

void frmReportView::DisplayCrystalReport(int numberDisplayed, int reportNumber, int iCRViewer)
{
    m_slot = iCRViewer;
    // The bar waits at 88 while the first page is drawn and reaches its maximum only if that
    // succeeds.
    if (m_owner)
        m_owner->ProgressBar1->setValue(88);
    // Viewers of one request are placed one below the other.
    const int step = 20 * (reportNumber - 1);
    // The third of five reports gets a step of 40: it lands at 100, 70 and measures 560 by 400.
    // The size depends on the count alone, so viewers of one request are equally large.
    move(60 + step, 30 + step);
    resize(std::max(300, 660 - 20 * numberDisplayed), std::max(240, 500 - 20 * numberDisplayed));
    showNormal();
    // Once the report's first page is drawn the run is complete.
    if (showPage(1) && m_owner)
        m_owner->ProgressBar1->setValue(m_owner->ProgressBar1->maximum());
}

// The caller owns the result and must test it: it is null before the viewer is ready and when the
// pages cannot be opened.
std::unique_ptr<ReportPages> frmReportView::pages()
{
    if (!m_ready)
        return nullptr;
    auto p = std::make_unique<ReportPages>(m_layout, QSqlDatabase::database(m_connection, false), m_head);
    if (!p->open())
        return nullptr;
    return p;
}

bool frmReportView::showPage(int number)
{
    std::unique_ptr<ReportPages> p = pages();
    if (!p)
        return false;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const QImage image = p->renderPage(number, zoom);
    // Restored before the null check, so that leaving early does not keep the wait cursor. The
    // page number and picture change only after a page was really drawn.
    QApplication::restoreOverrideCursor();
    if (image.isNull())
        return false;
    m_pageNumber = number;
    lblPage->setPixmap(QPixmap::fromImage(image));
    lblPage->resize(image.size());
    return true;
}

bool frmReportView::writePdf(const QString &path)
{
    std::unique_ptr<ReportPages> p = pages();
    return p && p->writePdf(path);
}

void frmReportView::exportPdf()
{
    const QString folder = Paths::subFolder(QStringLiteral("reports"));
    // The time in the name goes down to the second, so later exports of the same report get files
    // of their own. Only the name part is made valid, not the folder.
    const QString path = folder + QLatin1Char('/')
                       + General::MakeValidFileName(m_head.title + Clock::now().toString(QStringLiteral(" yyyyMMdd-HHmmss")))
                       + QStringLiteral(".pdf");
    modModelessMsgBox::ModelessMsgBox(writePdf(path) ? path : QStringLiteral("Cannot write ") + path, 0, m_head.title);
}

void frmReportView::print()
{
    // The preview lays the pages out as it asks for them; its own button prints them.
    if (m_preview) {
        // One preview at a time. It deletes itself on closing, which clears the guarded pointer
        // and lets the next click build a new one.
        m_preview->raise();
        return;
    }
    m_preview = new QPrintPreviewDialog(this);
    m_preview->setObjectName(QStringLiteral("dlgPrintPreview"));
    m_preview->setAttribute(Qt::WA_DeleteOnClose);
    m_preview->setWindowTitle(windowTitle());
    m_preview->printer()->setPageSize(QPageSize(QPageSize::A4));
    m_preview->printer()->setPageMargins(QMarginsF(15, 15, 15, 15), QPageLayout::Millimeter);
    m_preview->printer()->setDocName(m_head.title);
    // The dialog can ask for painting again, for instance after a change of page setup, so each
    // request builds fresh pages.
    connect(m_preview, &QPrintPreviewDialog::paintRequested, this, [this](QPrinter *printer) {
        if (std::unique_ptr<ReportPages> p = pages())
            p->paint(*printer);
    });
    // open() returns at once, unlike exec(), so the dialog has to live on the heap.
    m_preview->open();
}

bool frmReportView::event(QEvent *e)
{
    // Each return to the viewer shows the report from its start again, at 70 %.
    if (e->type() == QEvent::WindowActivate && m_ready) {
        // Redraws only when something differs; on page 1 at the default zoom, scrolling to the top
        // is enough. Closing the print preview can also activate the viewer and so reset it.
        if (m_pageNumber != 1 || zoom != kZoom) {
            zoom = kZoom;
            showPage(1);
        }
        CRViewer1->ensureVisible(0, 0);
    }
    return QWidget::event(e);
}

void frmReportView::closeEvent(QCloseEvent *e)
{
    // The report window may be gone; its slot is freed by this window's end alone.
    if (m_owner) {
        m_owner->ProgressBar1->setValue(0);
        m_owner->ProgressBar1->hide();
    }
    e->accept();
}
