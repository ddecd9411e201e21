#pragma once
#include "CaptionFlash.h"
#include "ReportRun.h"
#include "ReportRunHost.h"
#include "ReportState.h"
#include <QWidget>
#include <array>
#include <functional>

class QComboBox;
class QGroupBox;
class QLabel;
class QProgressBar;
class QPushButton;
class QTimer;
class UpDown;
class frmReportView;

// The report window: a report type and a period for a site, a group or all sites; its run fills
// the type's report database and hands it to a viewer.
class frmReports : public QWidget, private ReportRunHost {
    Q_OBJECT
public:
    explicit frmReports(QWidget *parent = nullptr);
    ~frmReports() override;

    // Binds the window to "S", "G" or "R" followed by the site or group id, and builds the report
    // list; false for a tag that names no node.
    bool InitReportForm(const QString &NodeTag, const QString &NodeName);
    void BumpProgress() override;
    void UpdateTankLabel(qint32 siteId, qint32 productId);

    ReportState &state() { return m_state; }
    // The viewers the runs hand their reports to (not owned; none: nothing is shown).
    void setViewerHandoff(ReportViewerHandoff *viewers) { m_viewers = viewers; }
    // Called when the window unloads: the opener shows its main window again.
    void setOnUnload(std::function<void()> f) { m_onUnload = std::move(f); }
    // Whether the console lists no alarm that lights its LED or sounds its beeper; while false
    // the caption flashes.
    void setNoConsoleAlarms(std::function<bool()> f) { m_noConsoleAlarms = std::move(f); }
    bool captionInverted() const { return m_flash.inverted(); }
    // The viewer slots 1 to 10 (shared by every report window of the program), the slot of the
    // viewer opened last (-1 for none) and freeing a slot.
    static frmReportView *viewer(int slot);
    int nCurrentViewer = -1;
    void DeleteCRViewer(int iIndex);
    // The report types of the list, in order.
    QList<int> listedTypes() const { return m_listed; }

    // Controls, by their names.
    QGroupBox *fraList, *fraReport, *fraStart, *fraEnd;
    QPushButton *cmdRunReport, *cmdHelp, *cmdClose;
    QLabel *lblDataType;
    QComboBox *cmbDataType;
    QLabel *lblStartMonth, *lblStartDay, *lblStartYear, *lblStartHour, *lblStartMinute, *lblStartAMPM;
    QLabel *lblEndMonth, *lblEndDay, *lblEndYear, *lblEndHour, *lblEndMinute, *lblEndAMPM;
    UpDown *udStartMonth, *udStartDay, *udStartYear, *udStartHour, *udStartMinute, *udStartAMPM;
    UpDown *udEndMonth, *udEndDay, *udEndYear, *udEndHour, *udEndMinute, *udEndAMPM;
    QProgressBar *ProgressBar1;
    QTimer *tmrOneSecond;

protected:
    bool event(QEvent *e) override;
    void closeEvent(QCloseEvent *e) override;
    void mousePressEvent(QMouseEvent *e) override;
    bool eventFilter(QObject *watched, QEvent *e) override;

private:
    struct End {
        std::array<QLabel *, 6> labels;
        std::array<UpDown *, 6> updowns;
    };
    void build();
    End buildEnd(QGroupBox *frame, const QString &prefix);
    void setControls(const End &end, const PeriodControls &c);
    PeriodControls readControls(const End &end) const;
    // The date display: day ranges, the twelve labels; a changed end label sets bEndDateSet.
    void DisplayDates();
    void onDataTypeClick();
    void onRunReport();
    void onTimer();

    // ReportRunHost
    void setProgress(int value) override;
    void setProgressVisible(bool visible) override;
    void setBusy(bool busy) override;
    void waitSeconds(int seconds) override;
    void OpenReportViewer(const QString &templateFile, const QString &title, const QString &dataSource) override;
    void ShowReportViewer(int count, int index) override;

    ReportState m_state;
    ReportRun m_run{m_state, *this};
    End m_start{}, m_end{};
    QList<int> m_listed;
    ReportViewerHandoff *m_viewers = nullptr;
    std::function<void()> m_onUnload;
    std::function<bool()> m_noConsoleAlarms;
    CaptionFlash m_flash{*this};
    int nEnableTicks = 0;
    bool m_loading = true;
    bool m_busy = false;
};
