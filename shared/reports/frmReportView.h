#pragma once
#include "ReportPages.h"
#include <QPointer>
#include <QPrintPreviewDialog>
#include <QWidget>
#include <functional>

class QLabel;

class QPushButton;
class QScrollArea;
class frmReports;

// A report viewer: the pages of one filled report database laid out by its template, shown at
// 70 %, printed or written to PDF.
class frmReportView : public QWidget {
    Q_OBJECT
public:
    explicit frmReportView(frmReports *owner = nullptr);
    ~frmReportView() override;

    // Opens the template and the report data source (by its name, no login); the caption names the report.
    bool SelectCrystalReport(const QString &ReportFile, const QString &reportName, const QString &ReportDBfileName);
    // Places the viewer of report `reportNumber` of `numberDisplayed` and shows it.
    void DisplayCrystalReport(int numberDisplayed, int reportNumber, int iCRViewer);
    // Every field and text of the report in the Unicode font (the setting System\UnicodeFont).
    void ChangeReportFont();
    // The pause between attempts of a failing step (tests shorten it); the window stays live.
    static void setRetryPause(std::function<void(int ms)> pause);
    // The head every page shows (the run's period).
    void setHead(const ReportHead &head) { m_head = head; }

    // Shows page `number` (from 1) at the current zoom; false past the last page.
    bool showPage(int number);
    int currentPage() const { return m_pageNumber; }
    // Writes every page to a PDF file; false when it cannot.
    bool writePdf(const QString &path);
    // The print preview cmdPrint opened; null when none is open.
    QPrintPreviewDialog *printPreview() const { return m_preview; }

    QScrollArea *CRViewer1;
    QLabel *lblPage;
    QPushButton *cmdPrevious, *cmdNext, *cmdPrint, *cmdPdf;
    // The zoom of the pages shown; each return to the viewer goes back to kZoom.
    static constexpr double kZoom = 0.7;
    double zoom = kZoom;

protected:
    bool event(QEvent *e) override;
    void closeEvent(QCloseEvent *e) override;

private:
    std::unique_ptr<ReportPages> pages();
    // Runs `step` under the retry rule: up to ten attempts with a random pause of 100 to 2599 ms;
    // the tenth failure is reported and logged under `routine`.
    bool retry(const QString &routine, const std::function<bool(QString &why)> &step);
    void print();
    void exportPdf();

    QPointer<frmReports> m_owner;
    QPointer<QPrintPreviewDialog> m_preview;
    ReportLayout m_layout;
    ReportHead m_head;
    QString m_connection;
    bool m_ready = false;
    int m_pageNumber = 0;
    int m_slot = -1;
};
