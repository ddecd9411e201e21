/*
 * Builds the fixed-size report window and turns the user's choices into a report run.
 * InitReportForm binds it to a node and fills the type list, while the up-down controls feed
 * DisplayDates, which keeps the chosen period in m_state, the state shared with m_run. The run
 * button passes the selected type to m_run, which calls back through the ReportRunHost overrides
 * for progress, cursor, waiting and viewers. A viewer is opened first and shown afterwards, the
 * two steps being linked by nCurrentViewer, and the ten viewer slots are shared by the report
 * windows of the process.
 */
#include "frmReports.h"
#include "FixedWindow.h"
#include "Clock.h"
#include "General.h"
#include "GeneralFontWidgets.h"
#include "GeneralSettings.h"
#include "OmbrixADODB.h"
#include "ReportIdLists.h"
#include "ReportList.h"
#include "ReportTypes.h"
#include "StringTable.h"
#include "UpDown.h"
#include "frmReportView.h"
#include "modModelessMsgBox.h"
#include <QPointer>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>

namespace {
QLabel *valueLabel(QWidget *parent, const QString &name)
{
    auto *l = new QLabel(parent);
    l->setObjectName(name);
    l->setAlignment(Qt::AlignCenter);
    l->setFrameShape(QFrame::Box);
    // A label does not paint its own background by default, so the white set below shows only with
    // auto-fill on.
    l->setAutoFillBackground(true);
    QPalette p = l->palette();
    p.setColor(QPalette::Window, Qt::white);
    l->setPalette(p);
    return l;
}

QPushButton *button(QWidget *parent, const char *name, int text)
{
    auto *b = new QPushButton(LoadResString(text), parent);
    b->setObjectName(QString::fromLatin1(name));
    return b;
}
}

frmReports::frmReports(QWidget *parent)
    : QWidget(parent)
{
    // m_loading is still true here, so value changes raised while the controls are made and set do
    // not reach DisplayDates, which needs both m_start and m_end to be filled.
    build();
    m_state.strBasePath = General::IsDevelopmentMode() ? QString() : QCoreApplication::applicationDirPath();
    setWindowTitle(QStringLiteral("Ombrix"));
    ReportPeriod::defaultPeriod(Clock::now(), m_state.start, m_state.end);
    setControls(m_start, m_state.start);
    setControls(m_end, m_state.end);
    DisplayDates();
    m_state.strMainDbPath = OmbrixADODB::GetDSNDatabasePath(OmbrixADODB::kMainDsn);
    nEnableTicks = 0;
    setEnabled(true);
    // The first DisplayDates fills the empty end labels, which counts as a change and sets
    // bEndDateSet. Clearing it afterwards lets the default period count as "no end date chosen"
    // until an end label changes again.
    m_state.bEndDateSet = false;
    nEnableTicks = 1;
    m_loading = false;
    if (General::UseLocalFont)
        General::ApplyLocalFont(this);
    raise();
}

frmReports::~frmReports()
{
    // The override cursor belongs to the application, not to this window, so one still set has to
    // be popped here or the wait cursor would outlive the window.
    if (m_busy)
        QApplication::restoreOverrideCursor();
}

void frmReports::build()
{
    setObjectName(QStringLiteral("frmReports"));
    setFixedSize(640, 480); // 9600 by 7200 twips
    setWindowFlags(Qt::Window);
    FixedWindow::apply(this, FixedWindow::NotMovable, FixedWindow::Minimise);
    QFont f(QStringLiteral("Arial"));
    f.setPointSize(9);
    setFont(f);

    fraList = new QGroupBox(this);
    fraList->setObjectName(QStringLiteral("fraList"));
    fraList->setGeometry(8, 8, 160, 76);
    cmdRunReport = button(fraList, "cmdRunReport", 3000);
    cmdRunReport->setGeometry(12, 22, 136, 40);

    fraReport = new QGroupBox(LoadResString(3001), this);
    fraReport->setObjectName(QStringLiteral("fraReport"));
    fraReport->setGeometry(180, 8, 452, 76);
    lblDataType = new QLabel(LoadResString(703), fraReport);
    lblDataType->setObjectName(QStringLiteral("lblDataType"));
    lblDataType->setGeometry(12, 30, 90, 24);
    cmbDataType = new QComboBox(fraReport);
    cmbDataType->setObjectName(QStringLiteral("cmbDataType"));
    cmbDataType->setGeometry(110, 28, 330, 26);
    cmbDataType->installEventFilter(this);

    fraStart = new QGroupBox(LoadResString(1062), this);
    fraStart->setObjectName(QStringLiteral("fraStart"));
    fraStart->setGeometry(180, 96, 452, 70);
    fraEnd = new QGroupBox(LoadResString(1063), this);
    fraEnd->setObjectName(QStringLiteral("fraEnd"));
    fraEnd->setGeometry(180, 178, 452, 70);
    m_start = buildEnd(fraStart, QStringLiteral("Start"));
    m_end = buildEnd(fraEnd, QStringLiteral("End"));
    // The named pointers are second names for the widgets in the arrays. The ties go by position,
    // so their order has to match names[] in buildEnd.
    std::tie(lblStartMonth, lblStartDay, lblStartYear, lblStartHour, lblStartMinute, lblStartAMPM) =
        std::tuple_cat(m_start.labels);
    std::tie(udStartMonth, udStartDay, udStartYear, udStartHour, udStartMinute, udStartAMPM) = std::tuple_cat(m_start.updowns);
    std::tie(lblEndMonth, lblEndDay, lblEndYear, lblEndHour, lblEndMinute, lblEndAMPM) = std::tuple_cat(m_end.labels);
    std::tie(udEndMonth, udEndDay, udEndYear, udEndHour, udEndMinute, udEndAMPM) = std::tuple_cat(m_end.updowns);

    ProgressBar1 = new QProgressBar(this);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    ProgressBar1->setRange(0, 100);
    ProgressBar1->setGeometry(8, 440, 300, 22);
    ProgressBar1->hide();
    cmdHelp = button(this, "cmdHelp", 1001);
    cmdHelp->setGeometry(432, 436, 96, 30);
    cmdClose = button(this, "cmdClose", 1004);
    cmdClose->setGeometry(536, 436, 96, 30);
    tmrOneSecond = new QTimer(this);
    tmrOneSecond->setObjectName(QStringLiteral("tmrOneSecond"));
    tmrOneSecond->setInterval(1000);

    connect(cmbDataType, &QComboBox::currentIndexChanged, this, &frmReports::onDataTypeClick);
    connect(cmdRunReport, &QPushButton::clicked, this, &frmReports::onRunReport);
    connect(cmdClose, &QPushButton::clicked, this, &QWidget::close);
    // The button sends the window the same F1 key press the keyboard would. sendEvent delivers it
    // at once and takes no ownership, so an event on the stack is enough.
    connect(cmdHelp, &QPushButton::clicked, this, [this] {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_F1, Qt::NoModifier);
        QApplication::sendEvent(this, &press);
    });
    connect(tmrOneSecond, &QTimer::timeout, this, &frmReports::onTimer);
    tmrOneSecond->start();
}

frmReports::End frmReports::buildEnd(QGroupBox *frame, const QString &prefix)
{
    // The three tables share one index order: month, day, year, hour, minute, AM/PM. setControls,
    // readControls, DisplayDates and the ties in build use the same positions, so a change of
    // order has to be made in all of them.
    static const char *const names[] = {"Month", "Day", "Year", "Hour", "Minute", "AMPM"};
    static const int widths[] = {46, 34, 50, 34, 34, 40};
    static const std::pair<int, int> ranges[] = {{1, 12}, {1, 31}, {1900, 2099}, {1, 12}, {0, 59}, {1, 2}};
    End end{};
    int x = 12;
    for (int i = 0; i < 6; ++i) {
        const QString name = QString::fromLatin1(names[i]);
        end.labels[i] = valueLabel(frame, QStringLiteral("lbl") + prefix + name);
        end.labels[i]->setGeometry(x, 30, widths[i], 24);
        auto *ud = new UpDown(frame);
        ud->setObjectName(QStringLiteral("ud") + prefix + name);
        ud->setRange(ranges[i].first, ranges[i].second);
        ud->setWrap(true);
        ud->setGeometry(x + widths[i], 31, 18, 22);
        connect(ud, &UpDown::valueChanged, this, [this] {
            if (!m_loading)
                DisplayDates();
        });
        end.updowns[i] = ud;
        // The step is the label's width plus 18 for the up-down and a gap of 8. The month label at
        // 12 is 46 wide, its up-down stands at 58, and the day label starts at 12 + 46 + 26 = 84.
        x += widths[i] + 26;
    }
    return end;
}

void frmReports::setControls(const End &end, const PeriodControls &c)
{
    const int values[] = {c.month, c.day, c.year, c.hour, c.minute, c.ampm};
    // The day's upper limit depends on the other values of the period, so it is set before the day
    // itself. Otherwise the day would be applied against the range left from the previous month.
    end.updowns[1]->setRange(1, ReportPeriod::dayMaximum(c));
    for (int i = 0; i < 6; ++i)
        end.updowns[i]->setValue(values[i]);
}

PeriodControls frmReports::readControls(const End &end) const
{
    const auto v = [&](int i) { return end.updowns[i]->value(); };
    // The values go into PeriodControls by position, so its members have to stay in the order of
    // the controls.
    return PeriodControls{v(0), v(1), v(2), v(3), v(4), v(5)};
}

void frmReports::DisplayDates()
{
    for (End *end : {&m_start, &m_end}) {
        PeriodControls c = readControls(*end);
        // A change of month or year can shorten the month, so the day's range is renewed first and
        // the day is then read again, in case the new range moved it. Labels and stored state both
        // use this second reading.
        end->updowns[1]->setRange(1, ReportPeriod::dayMaximum(c));
        c.day = end->updowns[1]->value();
        const PeriodLabels l = ReportPeriod::labels(c);
        const QString texts[] = {l.month, l.day, l.year, l.hour, l.minute, l.ampm};
        bool changed = false;
        for (int i = 0; i < 6; ++i) {
            // The old text is compared before it is overwritten, and one differing label is
            // enough. The result matters for the end of the period only; a changed start sets no
            // flag.
            changed = changed || end->labels[i]->text() != texts[i];
            end->labels[i]->setText(texts[i]);
        }
        if (end == &m_start) {
            m_state.start = c;
        } else {
            m_state.end = c;
            if (changed)
                m_state.bEndDateSet = true;
        }
    }
}

bool frmReports::InitReportForm(const QString &NodeTag, const QString &NodeName)
{
    if (NodeTag.size() < 2)
        return false;
    // The tag is one kind letter and a decimal id: "S17" gives kind "S" and id 17. The kind is
    // stored before the tag is fully checked, whereas the id and the window title change only for
    // a valid tag.
    m_state.strNodeKind = NodeTag.left(1);
    bool numeric = false;
    const qint32 id = NodeTag.mid(1).trimmed().toInt(&numeric);
    if (!QStringList{"S", "G", "R"}.contains(m_state.strNodeKind) || !numeric)
        return false;
    m_state.lNodeId = id;
    setWindowTitle(windowTitle() + QStringLiteral(" [ ") + (NodeName.isEmpty() ? LoadResString(3008) : NodeName)
                   + QStringLiteral(" ]"));
    Recordset rs;
    // A failed query, a missing row and a "no" in the column all give false, and the row is read
    // only after the first two are ruled out.
    m_state.reportSiteDpx = OmbrixADODB::ExecuteSqlWRet(QStringLiteral("SELECT [DPX] FROM [Site Setup] WHERE [Site ID] = ?"),
                                                        rs, {id})
                         && !rs.eof() && rs.yes(QStringLiteral("DPX"));

    const ReportList::Flags flags = ReportList::flagsOf(ReportList::readScope(m_state.strNodeKind, id));
    m_state.bVacSensors = flags.vac;
    m_state.bZsldSensors = flags.zsld;
    m_state.bAnyDpx = flags.dpx;
    m_listed = ReportList::offeredTypes(flags);
    {
        // Adding the first item to an empty combo box selects it and raises currentIndexChanged.
        // The blocker keeps onDataTypeClick from running on a half-filled list.
        const QSignalBlocker quiet(cmbDataType);
        cmbDataType->clear();
        for (int type : m_listed)
            cmbDataType->addItem(LoadResString(ReportTypes::listText(type)));
    }
    cmbDataType->setCurrentIndex(0);
    // The first item is usually current already, so setCurrentIndex(0) raises no signal. The
    // direct call is what brings the period frames in line with the selected type.
    onDataTypeClick();
    return true;
}

void frmReports::onDataTypeClick()
{
    // The type is found by its displayed text, not by its index, so two types with the same text
    // would both resolve to the first one. A text that matches none leaves the frames as they are.
    const QString text = cmbDataType->currentText();
    for (int type : ReportTypes::allTypes()) {
        if (LoadResString(ReportTypes::listText(type)) != text)
            continue;
        // Types 8, 10 and 20 are run without a choice of period, so both date frames are hidden
        // for them.
        const bool shown = !(type == 8 || type == 10 || type == 20);
        fraStart->setVisible(shown);
        fraEnd->setVisible(shown);
        return;
    }
}

void frmReports::onRunReport()
{
    // The disabled button is also the sign of a running request: closeEvent reads it to refuse the
    // window's close box. It has to be enabled again after the run, also when no type matched.
    cmdClose->setEnabled(false);
    const QString text = cmbDataType->currentText();
    for (int type : m_listed) {
        if (LoadResString(ReportTypes::listText(type)) == text) {
            m_run.runRequest(type);
            break;
        }
    }
    cmdClose->setEnabled(true);
}

void frmReports::BumpProgress()
{
    // The bar stops at its maximum, so surplus steps from a run have no effect.
    if (ProgressBar1->maximum() > ProgressBar1->value())
        ProgressBar1->setValue(ProgressBar1->value() + 1);
}

void frmReports::UpdateTankLabel(qint32 siteId, qint32 productId)
{
    // Uses a context made for this one call over the window's own state, so the update sees the
    // same node and period as a run would.
    RunContext run{m_state, *this};
    ReportIdLists(run).UpdateTankLabel(siteId, productId);
}

void frmReports::setProgress(int value) { ProgressBar1->setValue(value); }
void frmReports::setProgressVisible(bool visible) { ProgressBar1->setVisible(visible); }

void frmReports::setBusy(bool busy)
{
    // Qt keeps override cursors on a stack. Ignoring a repeated value keeps one push for one pop,
    // so two setBusy(true) calls need only one setBusy(false).
    if (busy == m_busy)
        return;
    m_busy = busy;
    if (busy)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    else
        QApplication::restoreOverrideCursor();
}

// The count is narrowed to 16 bits, so it has to stay within 32767.
void frmReports::waitSeconds(int seconds) { General::WaitSeconds(qint16(seconds)); }

namespace {
std::array<QPointer<frmReportView>, 10> &viewerSlots()
{
    // A QPointer turns null when its viewer is destroyed, so a slot becomes free even if
    // DeleteCRViewer is not called for it.
    static std::array<QPointer<frmReportView>, 10> s;
    return s;
}
}

// Slots count from 1 and the array from 0. A number outside 1 to 10, such as the -1 of
// nCurrentViewer, gives null.
frmReportView *frmReports::viewer(int slot) { return slot >= 1 && slot <= 10 ? viewerSlots()[slot - 1].data() : nullptr; }

void frmReports::DeleteCRViewer(int iIndex)
{
    // Only the slot is released; the viewer object itself is not deleted here.
    if (iIndex >= 1 && iIndex <= 10)
        viewerSlots()[iIndex - 1] = nullptr;
}

void frmReports::OpenReportViewer(const QString &templateFile, const QString &title, const QString &dataSource)
{
    if (m_viewers) {
        m_viewers->OpenReportViewer(templateFile, title, dataSource);
        return;
    }
    // The lowest free slot is taken: with 1 and 2 in use, i stops at 2 and nCurrentViewer becomes
    // 3. With ten viewers open it stays -1, and a following ShowReportViewer then finds no viewer
    // either.
    nCurrentViewer = -1;
    for (int i = 0; i < 10; ++i) {
        if (!viewerSlots()[i]) {
            nCurrentViewer = i + 1;
            viewerSlots()[i] = new frmReportView(this);
            break;
        }
    }
    if (nCurrentViewer < 1) {
        modModelessMsgBox::ModelessMsgBox(QStringLiteral("Too many reports view opened. Please close them and try again"), 0);
        return;
    }
    frmReportView *v = viewer(nCurrentViewer);
    // The heading is handed over before the report is selected. An end date that was not set goes
    // in as a null QDateTime, so the viewer can tell it from a real one.
    v->setHead(ReportHead{title, m_state.dtStartDate, m_state.bEndDateSet ? m_state.dtEndDate : QDateTime(), Clock::now()});
    v->SelectCrystalReport(templateFile, title, dataSource);
}

void frmReports::ShowReportViewer(int count, int index)
{
    if (m_viewers) {
        m_viewers->ShowReportViewer(count, index);
        return;
    }
    // Relies on the slot left by the last OpenReportViewer. The lookup also gives null if that
    // viewer has been destroyed in the meantime.
    if (frmReportView *v = viewer(nCurrentViewer))
        v->DisplayCrystalReport(count, index, nCurrentViewer);
    else
        modModelessMsgBox::ModelessMsgBox(QStringLiteral("No Report Viewer available"), 0);
}

void frmReports::onTimer()
{
    // The window is switched off and on at a limited number of ticks: five after construction,
    // where the counter starts at 1, and four after an activation, which sets it to 2. Qt leaves a
    // child that was disabled by itself disabled, so this does not release cmdClose during a run.
    if (nEnableTicks <= 5) {
        setEnabled(false);
        setEnabled(true);
        ++nEnableTicks;
    }
    // The first test asks whether a callback is set, the second calls it. Without a callback the
    // step gets false, as it does when there are no alarms.
    m_flash.step(m_noConsoleAlarms && !m_noConsoleAlarms());
}

bool frmReports::event(QEvent *e)
{
    if (e->type() == QEvent::WindowActivate) {
        setEnabled(true);
        // Each activation starts the enabling ticks of onTimer again. The event still goes on to
        // QWidget for its normal handling.
        nEnableTicks = 2;
    }
    return QWidget::event(e);
}

void frmReports::mousePressEvent(QMouseEvent *e)
{
    setEnabled(true);
    QWidget::mousePressEvent(e);
}

// The filter swallows key presses sent to the combo box itself, including Tab and the arrow keys.
// Mouse events and other widgets pass through.
bool frmReports::eventFilter(QObject *watched, QEvent *e)
{
    // Typed keys never choose a report: the text only comes from the list.
    if (watched == cmbDataType && e->type() == QEvent::KeyPress)
        return true;
    return QWidget::eventFilter(watched, e);
}

void frmReports::closeEvent(QCloseEvent *e)
{
    // A running request cannot be closed from the close box.
    if (e->spontaneous() && !cmdClose->isEnabled()) {
        e->ignore();
        return;
    }
    // Reached also by a close() from the program, which is not spontaneous and so is not refused
    // during a run. The timer stops before the callback, so no further tick follows once the
    // opener has been told.
    tmrOneSecond->stop();
    e->accept();
    if (m_onUnload)
        m_onUnload();
}
