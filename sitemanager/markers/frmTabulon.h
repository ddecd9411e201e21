#pragma once
#include <QStringList>
#include <QWidget>
#include <functional>

class QCheckBox;
class QLabel;
class QPushButton;
class QTextEdit;
class SiteTree;

// The calibration status window of one site: its new calibration error, histogram and diagnostic
// files as one report; with Confirm Errors ticked they move to "backup" when the window closes.
class frmTabulon : public QWidget {
    Q_OBJECT
public:
    explicit frmTabulon(const SiteTree &tree, QWidget *parent = nullptr);

    qint32 nCurrentSiteId = 0; // set before Load
    QStringList colResultFiles; // the listed files, ascending by name
    QString reportText;         // the report as built (CR LF line ends)

    void Load();
    void LoadFileList();
    void ShowResultFiles();

    std::function<void()> checkForAlarmsAndWarnings;
    std::function<void()> showCommWindow;

    QTextEdit *txtOutput;
    QCheckBox *chkErrors;
    QLabel *lblHaveBeenViewedAlarms;
    QPushButton *cmdHelp, *cmdClose;

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void setOutput(const QString &text);
    const SiteTree &m_tree;
    bool m_unloaded = false;
};
