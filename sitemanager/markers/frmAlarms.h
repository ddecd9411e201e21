#pragma once
#include "AlarmWebQuery.h"
#include "UnviewedAlarmRows.h"
#include <QTimer>
#include <QWidget>
#include <functional>

class QCheckBox;
class QLabel;
class QListWidget;
class QPushButton;
class QTreeWidget;
class SiteTree;

// The unviewed-alarms window: the current unviewed alarms and warnings of one site or of all
// sites, confirmed as viewed when the window closes with its check boxes ticked; for sites behind a
// remote-access box (and for all sites) whether the web application holds unviewed dispenser alarms.
class frmAlarms : public QWidget {
    Q_OBJECT
public:
    // `tree` gives the site labels.
    explicit frmAlarms(const SiteTree &tree, QWidget *parent = nullptr);
    ~frmAlarms() override;

    qint32 nCurrentSiteId = 0; // 0: all sites; set before Load
    bool bKelmoSite = false;
    qint64 nTickCount = 0;
    QList<UnviewedAlarmRows::Row> recordedRows; // lstAlarmTableImage

    // The window's load: captions, the rows, the dispenser check; then shown.
    void Load();
    void FillAlarmLists();
    void ApplySiteCharset();
    // Asks the web application (asynchronously; a check while one runs returns at once).
    void CheckDispenserErrors();
    bool dispenserCheckRunning() const { return m_checking; }
    // One second of tmrOneSecond.
    void onTick();

    // The main window's marker pass; showing the main window again; the web page window, shown
    // modal for the address and site, calling `closed` when it closes (none here: the button then
    // only checks again).
    std::function<void()> checkForAlarmsAndWarnings;
    std::function<void()> showCommWindow;
    std::function<void(const QString &url, qint32 siteId, std::function<void()> closed)> showBrowser;

    QLabel *lblAlarms, *lblWarnings, *lblHaveBeenViewedAlarms, *lblHaveBeenViewedWarnings;
    QTreeWidget *trvAlarms, *trvWarnings;
    QCheckBox *chkAlarms, *chkWarnings;
    QPushButton *cmdViewDispErrors, *cmdHelp, *cmdClose;
    QListWidget *lstAlarmTableImage;
    QTimer tmrOneSecond;
    AlarmWebQuery inetXfer;

signals:
    void dispenserChecked();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void unloadWork();
    void viewDispenserErrors();

    const SiteTree &m_tree;
    bool m_checking = false;
    bool m_unloaded = false;
};
