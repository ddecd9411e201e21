/*
 * Runs the console reports window: choosing a type fills the report list, choosing a report queues
 * its commands with the request engine, and the answers come back line by line through
 * AddReportLine. Form_Load has to follow construction, since it sets the texts, fills the lists
 * and starts the one-second timer. Each tick reads the engine's communication alarm, drops waiting
 * report requests while it is set, and steps the caption flash. Closing stops the timer, cancels a
 * running report and finally calls the unloaded callback.
 */
#include "frmJqxReports.h"
#include "FixedWindow.h"
#include "ConsoleReportTables.h"
#include "ConsoleReportsText.h"
#include "ConsoleSetupModel.h"
#include "TerminalListText.h"
#include "GeneralFontWidgets.h"
#include "GeneralSettings.h"
#include "RequestEngine.h"
#include "RequestType.h"
#include "SiteSetupRecord.h"
#include "StringTable.h"
#include "modModelessMsgBox.h"
#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPrinter>
#include <QPushButton>

namespace {
// Converts twips to pixels at 15 twips per pixel with integer division: 255 becomes 17 and 615
// becomes 41.
QRect tw(int l, int t, int w, int h) { return QRect(l / 15, t / 15, w / 15, h / 15); }

// The current site as the report tables see it, with the feature bits its console reported.
ReportSite currentReportSite()
{
    // Built afresh on each call, so features the console reports after the window has loaded count
    // at the next list fill or report choice.
    ReportSite r = ReportSite::from(CurrentSite());
    const FeatureMembers &f = consoleSetupModel().features;
    r.featureDPX = f.HasVarianceAnalysis;
    r.featureFuelManagement = f.HasFuelManagement;
    return r;
}
}

frmJqxReports::frmJqxReports(RequestEngine &engine, QWidget *parent)
    : QWidget(parent, Qt::Window), m_engine(engine)
{
    FixedWindow::apply(this, FixedWindow::NotMovable, FixedWindow::Minimise);
    setObjectName(QStringLiteral("frmJqxReports"));
    setFont(QFont(QStringLiteral("Arial"), 9));
    auto label = [this](QLabel *&l, const char *name, const char *caption, QRect r) {
        l = new QLabel(QString::fromLatin1(caption), this);
        l->setObjectName(QLatin1String(name));
        l->setGeometry(r);
    };
    auto button = [this](QPushButton *&b, const char *name, const char *caption, QRect r) {
        b = new QPushButton(QString::fromLatin1(caption), this);
        b->setObjectName(QLatin1String(name));
        b->setGeometry(r);
    };
    label(lblType, "lblType", "Type", tw(240, 120, 615, 255));
    cmbType = new QComboBox(this);
    cmbType->setObjectName(QStringLiteral("cmbType"));
    cmbType->setGeometry(tw(840, 120, 1815, 345));
    label(lblReport, "lblReport", "Report", tw(2760, 120, 855, 255));
    lblReport->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    cmbReports = new QComboBox(this);
    cmbReports->setObjectName(QStringLiteral("cmbReports"));
    cmbReports->setGeometry(tw(3720, 120, 4935, 345));
    lstReports = new QListWidget(this);
    lstReports->setObjectName(QStringLiteral("lstReports"));
    lstReports->setGeometry(tw(120, 480, 9255, 5100));
    lstReports->setSelectionMode(QAbstractItemView::ExtendedSelection);
    lstReports->setFont(QFont(QStringLiteral("Courier New"), 8));
    // The filter handles Ctrl+A and Ctrl+C before the list widget sees them.
    lstReports->installEventFilter(this);
    label(lblCommAlarm, "lblCommAlarm", "", tw(120, 5640, 2055, 255));
    lblCommAlarm->setAlignment(Qt::AlignCenter);
    QFont alarm(QStringLiteral("Arial"), 10);
    alarm.setBold(true);
    lblCommAlarm->setFont(alarm);
    lblCommAlarm->setStyleSheet(QStringLiteral("color: red"));
    lblCommAlarm->hide();
    button(cmdClear, "cmdClear", "Clear", tw(105, 6120, 1485, 615));
    button(cmdPrint, "cmdPrint", "Print", tw(1710, 6120, 1635, 615));
    button(cmdAdjust, "cmdAdjust", "DPX Adjust", tw(3450, 6120, 1635, 615));
    button(cmdDensity, "cmdDensity", "Delivery Density", tw(5190, 6120, 1875, 615));
    button(cmdHelp, "cmdHelp", "Help", tw(7290, 6120, 975, 615));
    button(cmdClose, "cmdClose", "Close", tw(8400, 6120, 975, 615));
    // Both stay hidden until Form_Load finds that the site qualifies for them.
    cmdAdjust->hide();
    cmdDensity->hide();
    tmrOneSecond.setInterval(1000);
    tmrOneSecond.setObjectName(QStringLiteral("tmrOneSecond"));

    // Reports are chosen from the list only: typed characters are dropped.
    cmbReports->setEditable(false);
    cmbReports->installEventFilter(this);
    // The activated signal comes from user choices only, and also when the same row is picked
    // again, so a report can be requested twice in a row.
    connect(cmbType, &QComboBox::activated, this, [this] { cmbType_Click(); });
    connect(cmbReports, &QComboBox::activated, this, [this] { cmbReports_Click(); });
    connect(cmdClear, &QPushButton::clicked, this, &frmJqxReports::cmdClear_Click);
    connect(cmdPrint, &QPushButton::clicked, this, &frmJqxReports::cmdPrint_Click);
    connect(cmdAdjust, &QPushButton::clicked, this, &frmJqxReports::cmdAdjust_Click);
    connect(cmdDensity, &QPushButton::clicked, this, &frmJqxReports::cmdDensity_Click);
    connect(cmdClose, &QPushButton::clicked, this, &frmJqxReports::cmdClose_Click);
    // The button sends the window an F1 key press, so the button and the key share one path to the
    // help.
    connect(cmdHelp, &QPushButton::clicked, this, [this] {
        QKeyEvent f1(QEvent::KeyPress, Qt::Key_F1, Qt::NoModifier);
        QCoreApplication::sendEvent(this, &f1);
    });
    connect(&tmrOneSecond, &QTimer::timeout, this, &frmJqxReports::tmrOneSecond_Timer);
    printer = ConsoleReportsText::defaultPrinter;
}

frmJqxReports::~frmJqxReports() = default;

// Expects the current site to be set already. The widgets exist from the constructor; this fills
// in what depends on the site and the string table.
void frmJqxReports::Form_Load()
{
    setFixedSize(9600 / 15, 7200 / 15);
    const SiteSetupRecord &site = CurrentSite();
    const ReportSite rs = currentReportSite();
    const double v = ConsoleReportTables::versionValue(rs.softwareVersion);
    m_engine.state().bOtherWindowShown = true;
    bNoCommAlarm = true;
    cmdClear->setText(StringTable::text(3300));
    cmdPrint->setText(StringTable::text(1003));
    // Type C gets the adjustment button whatever its version. Other types need DPX and a version
    // above 5, so 5 fails and 5.1 passes.
    if ((v > 5 && rs.dpx) || rs.type == QLatin1String("C")) {
        cmdAdjust->setText(StringTable::text(3701));
        cmdAdjust->show();
        cmdAdjust->setEnabled(true);
    } else {
        cmdAdjust->setEnabled(false);
    }
    // The density button appears only for type 0 with a nonzero density setting; for other types
    // it stays hidden as constructed.
    if (rs.massDensity == 0) {
        cmdDensity->setEnabled(false);
    } else if (rs.type == QLatin1String("0")) {
        cmdDensity->setText(StringTable::text(6205));
        cmdDensity->show();
        cmdDensity->setEnabled(true);
    }
    cmdHelp->setText(StringTable::text(1001));
    cmdClose->setText(StringTable::text(1004));
    lblType->setText(StringTable::text(3700));
    lblReport->setText(StringTable::text(3001));
    lblCommAlarm->setText(QStringLiteral("* * * ") + StringTable::text(3697) + QStringLiteral(" * * *"));
    // Both values go in with a single arg call, so a site label that happens to contain %2 is not
    // substituted again.
    setWindowTitle(QStringLiteral("Ombrix [ %1 ] [ %2 ]").arg(site.Label, StringTable::text(3766)));
    TickCount = 0;
    lstReports->clear();
    m_kinds = ConsoleReportTables::kinds(rs);
    cmbType->clear();
    for (int kind : m_kinds) cmbType->addItem(StringTable::text(kind));
    cmbType->setCurrentIndex(0);
    // Setting the index in code does not emit activated, so the report list has to be filled by a
    // direct call.
    cmbType_Click();
    raise();
    if (General::UseLocalFont) General::ApplyLocalFont(this);
    tmrOneSecond.start();
}

void frmJqxReports::cmbType_Click() { FillReportList(); }

void frmJqxReports::FillReportList()
{
    cmbReports->clear();
    const int i = cmbType->currentIndex();
    // m_kinds runs parallel to the rows of cmbType, so the row index picks the kind. Without a
    // selection the index is -1 and the report list ends up empty.
    m_reports = i >= 0 && i < m_kinds.size() ? ConsoleReportTables::reports(m_kinds.at(i), currentReportSite())
                                             : QList<int>();
    for (int report : m_reports) cmbReports->addItem(StringTable::text(report));
    // Adding the first item to an empty combo box selects it; this undoes that, so no report looks
    // chosen before the user picks one.
    cmbReports->setCurrentIndex(-1);
}

void frmJqxReports::cmbReports_Click()
{
    // Looks the report up by its shown text rather than by its row, so changing a string in the
    // table affects both sides alike.
    const int report = ConsoleReportTables::reportForText(cmbReports->currentText());
    if (report) {
        for (const QString &command : ConsoleReportTables::requests(report, currentReportSite()))
            m_engine.addRequests(RequestType::Reports, command);
    }
    // Runs even when the text matched no report or the report has no commands to queue.
    m_engine.sendNextRequest();
}

void frmJqxReports::cmdClear_Click() { lstReports->clear(); }

void frmJqxReports::AddReportLine(const QString &line)
{
    lstReports->addItem(line);
    // Making the newest row current also scrolls it into view while a long report arrives.
    lstReports->setCurrentRow(lstReports->count() - 1);
}

void frmJqxReports::ShowReportNotAvailable(const QString &code)
{
    // An unknown or empty code yields 0 and adds no line.
    if (const int report = ConsoleReportTables::reportForCode(code))
        lstReports->addItem(StringTable::text(report) + QStringLiteral(" Report not Available"));
    // The guard keeps an empty list from being given row -1.
    if (lstReports->count() > 0) lstReports->setCurrentRow(lstReports->count() - 1);
}

void frmJqxReports::tmrOneSecond_Timer()
{
    ++TickCount;
    RequestEngineState &s = m_engine.state();
    if (s.bCommAlarm) {
        lblCommAlarm->show();
        // Tank refresh requests go first, because the last entry still in the queue is read below
        // to name the report.
        m_engine.removeRequests(RequestType::TankRefresh, 1, QString());
        // The last entry of the list, whatever its requester, names the pending report: the three
        // characters after the requester letter and the command's "I".
        const QStringList &entries = m_engine.queue().entries();
        // An entry such as xI20100 gives 201; an empty queue gives an empty code and so no
        // message.
        ShowReportNotAvailable(entries.isEmpty() ? QString() : entries.last().mid(2, 3));
        // Must come after the code was read, since this can remove the very entry that held it.
        m_engine.removeRequests(RequestType::Reports, 1, QString());
        bNoCommAlarm = false;
        // The count was raised above, so tick 1 paints white and tick 2 red, each colour lasting
        // one second.
        lblCommAlarm->setStyleSheet(TickCount % 2 == 0 ? QStringLiteral("color: red") : QStringLiteral("color: white"));
    } else {
        lblCommAlarm->hide();
        bNoCommAlarm = true;
    }
    // Either cause makes the caption flash: a communication alarm or a console alarm with LED or
    // beeper. The step is taken on each tick, also with false, so the flash learns when the cause
    // has gone.
    m_flash.step(!(bNoCommAlarm && noLedOrBeepAlarm()));
}

void frmJqxReports::cmdPrint_Click()
{
    QStringList lines;
    // Prints all rows, whether selected or not, in the list's own font.
    for (int i = 0; i < lstReports->count(); ++i) lines << lstReports->item(i)->text();
    std::unique_ptr<QPrinter> p = printer ? printer() : nullptr;
    // A missing printer and a negative result from PrintLines end in the same message box. The
    // null test comes first, so the pointer is not dereferenced without a printer.
    if (!p || TerminalListText::PrintLines(*p, lines, lstReports->font()) < 0)
        modModelessMsgBox::ModelessMsgBox(StringTable::text(4750), 0, StringTable::text(1006));
}

void frmJqxReports::cmdAdjust_Click()
{
    if (openAdjust) openAdjust(this);
}

void frmJqxReports::cmdDensity_Click()
{
    if (openDensity) openDensity(this);
}

// Takes control character codes, 1 for Ctrl+A and 3 for Ctrl+C. True means the key was used up and
// eventFilter swallows it; false leaves the key to the list widget.
bool frmJqxReports::listKey(int character)
{
    if (character == 1) {
        if (lstReports->count() == 0) return false;
        lstReports->selectAll();
        return true;
    }
    if (character == 3) {
        if (!lstReports->currentItem()) return false;
        QStringList lines;
        // Walking the rows copies the lines in list order, not in the order they were selected.
        for (int i = 0; i < lstReports->count(); ++i)
            if (lstReports->item(i)->isSelected()) lines << lstReports->item(i)->text();
        QApplication::clipboard()->clear();
        QApplication::clipboard()->setText(TerminalListText::ClipboardText(lines));
        return true;
    }
    return false;
}

bool frmJqxReports::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        // Returning true stops the combo box from jumping to a report by typed letter. Arrow keys
        // carry no printable text and still get through.
        if (watched == cmbReports && !key->text().isEmpty() && key->text().at(0).isPrint()) return true;
        if (watched == lstReports && (key->modifiers() & Qt::ControlModifier)) {
            if (key->key() == Qt::Key_A && listKey(1)) return true;
            if (key->key() == Qt::Key_C && listKey(3)) return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

// The timer stops first, because a window with delete-on-close lives on until the event loop
// deletes it and could still tick.
void frmJqxReports::closeEvent(QCloseEvent *event)
{
    tmrOneSecond.stop();
    // Cancels only when the request now being served is a report; requests of other types are left
    // to run.
    if (m_engine.state().CurrentRequestType == RequestType::Reports) m_engine.cancelRequests(RequestType::Reports);
    m_engine.showCommWindow();
    event->accept();
    // Comes last, after the engine has been dealt with, so the owner's callback is the final word
    // on which window is in front.
    if (unloaded) unloaded();
}
