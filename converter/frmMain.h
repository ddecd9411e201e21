/*
 * Declares a widget that is also the view its own driver reports to. The driver is a member built
 * from the window itself, so the two share one lifetime. The public strings and flags mirror what
 * the user last chose, while the text boxes remain the source from which a conversion reads its
 * paths.
 */
#pragma once
#include "ConversionDriver.h"
#include <QWidget>
#include <functional>

class QGroupBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;
class cmbDialsel;

// The converter's window: the conversion type, the two paths, Convert and Exit; the work is
// ConversionDriver's.
class frmMain : public QWidget, public ConversionView {
    Q_OBJECT
public:
    explicit frmMain(QWidget *parent = nullptr);
    ~frmMain() override;

    // The open-file dialog (title, start folder) -> the chosen file, empty when cancelled.
    std::function<QString(QWidget *, const QString &, const QString &)> openFileName;

    // Copies of the path boxes, brought up to date when a type is chosen and when Convert is
    // pressed; text typed in between is not in them yet.
    QString strOldDBPath;
    QString strNewDBPath;
    // Derived from the old path, on browsing and again at each Convert.
    bool bPcEditionDB = false;
    // Index of the chosen option button, 0 or 1, handed to the driver as the conversion type.
    int nConversionType = 0;

    // ConversionView
    void showStatus(const QString &text) override;
    void setProgressMaximum(int maximum) override;
    void setProgressValue(int value) override;
    int progressValue() const override;
    int progressMaximum() const override;
    QString askModem(int lCOM) override;
    QList<clsModemSettings> installedModems() const override;

    ConversionDriver &driver() { return m_driver; }
    QString statusText() const;

private:
    void optDBSelect_Click(int index);
    void cmdBrowseOldDB_Click();
    void cmdBrowseNewDB_Click();
    void cmdConvert_Click();
    void ReadPaths();

    // Members are initialised in this order, whatever the constructor's list says; the group box
    // must stay ahead of the option buttons, which take it as their parent.
    QGroupBox *frameDBConversionType;
    QRadioButton *optDBSelect[2];
    QLabel *Label1;
    QLineEdit *txtOldDBPath;
    QPushButton *cmdBrowseOldDB;
    QLabel *Label2;
    QLineEdit *txtNewDBPath;
    QPushButton *cmdBrowseNewDB;
    QLabel *lblStatus;
    QProgressBar *ProgressBar1;
    QPushButton *cmdConvert;
    QPushButton *cmdExit;
    cmbDialsel *ctlModem;
    // Start folder of both file dialogs; it follows the conversion type, not the file last picked.
    QString m_dialogFolder;
    ConversionDriver m_driver;
};
