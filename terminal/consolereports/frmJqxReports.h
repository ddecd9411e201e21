#pragma once
#include "CaptionFlash.h"
#include <QTimer>
#include <QWidget>
#include <functional>
#include <memory>

class QComboBox;
class QLabel;
class QListWidget;
class QPrinter;
class QPushButton;
class RequestEngine;

// The console's own printed reports: a kind and a report chosen from two lists queue the report's
// inquiries as requester 3; the request engine adds the answer's lines to lstReports.
class frmJqxReports : public QWidget {
    Q_OBJECT
public:
    explicit frmJqxReports(RequestEngine &engine, QWidget *parent = nullptr);
    ~frmJqxReports() override;

    void Form_Load();
    void FillReportList();
    void cmbType_Click();
    void cmbReports_Click();
    void cmdClear_Click();
    void cmdPrint_Click();
    void cmdAdjust_Click();
    void cmdDensity_Click();
    void cmdClose_Click() { close(); }
    void tmrOneSecond_Timer();
    void ShowReportNotAvailable(const QString &code);
    // One reply line of requester 3 (the engine's routing); the last line is selected.
    void AddReportLine(const QString &line);

    QLabel *lblType, *lblReport, *lblCommAlarm;
    QComboBox *cmbType, *cmbReports;
    QListWidget *lstReports;
    QPushButton *cmdClear, *cmdPrint, *cmdAdjust, *cmdDensity, *cmdHelp, *cmdClose;
    QTimer tmrOneSecond;

    int TickCount = 0;
    bool bNoCommAlarm = true;
    // The caption is shown inverted (the window flashes).
    bool captionInverted() const { return m_flash.inverted(); }

    // The manual adjustment and delivery density windows (given this window to align with);
    // none by default.
    std::function<void(QWidget *)> openAdjust, openDensity;
    // False while the console's last alarm list held a lighting or beeping alarm.
    std::function<bool()> noLedOrBeepAlarm = [] { return true; };
    // The printer to print on; null when the machine has none (the default: the default printer).
    std::function<std::unique_ptr<QPrinter>()> printer;
    // After the window has unloaded (the site window comes back).
    std::function<void()> unloaded;

protected:
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool listKey(int character);
    RequestEngine &m_engine;
    QList<int> m_kinds, m_reports;
    CaptionFlash m_flash{*this};
};
