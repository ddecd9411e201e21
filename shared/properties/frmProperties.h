#pragma once
#include "PropertiesOpener.h"
#include "PropertiesSave.h"
#include "frmPollingType.h"
#include "ServletFetcher.h"
#include "SiteSetupRecord.h"
#include <QDialog>
#include <QImage>
#include <QPointer>
#include <QVector>

class ClickLabel;
class ColourBox;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QAction;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QTabWidget;
class QTimer;
class cmbDialsel;


// The site properties dialog of the terminal program and the site manager: every setting of one
// site on five pages. The opener sets nCurrentSiteId, then shows it modeless; the first activation
// fills it from the database. Controls carry their names as object names (arrays as name_index).
class frmProperties : public QDialog {
    Q_OBJECT
public:
    explicit frmProperties(PropertiesOpener &opener, PropertiesPrompts *prompts = nullptr, QWidget *parent = nullptr);
    ~frmProperties() override;

    qint32 nCurrentSiteId = 0;
    bool bTankGraphicsChanged = false;
    bool bConnectedNow() const { return m_opener.ConnectedNow(); }

    // The dialog's state, for its opener, its save and tests.
    const SiteSetupRecord &editSite() const { return EditSite; }
    bool settingsChanged() const { return bSettingsChanged; }
    bool nameChanged() const { return bNameChanged; }
    bool dialogFilled() const { return bDialogFilled; }
    bool rebuildQueue() const { return bRebuildQueue; }
    bool typeLocked() const { return bTypeLocked; }
    bool dispTypeLocked() const { return bDispTypeLocked; }
    QImage exampleImage() const { return m_example; }
    ServletFetcher &fetcher() { return m_fetcher; }
    // The schedule editor the collection-type buttons opened, while it is open.
    frmPollingType *collectionTypeEditor() const { return m_editor; }

    // Web-application registration of the edited site.
    void UpdateOrDeleteSiteFromVorn(const SiteSetupRecord &site);
    bool HasMACAddr(qint32 siteId, const SiteSetupRecord &site);
    // Writes the dialog back; false keeps it open.
    bool SaveSiteProperties();

    bool HasDispenser() const;
    bool HasTankGauge() const;
    // The activation handling; the window's activation calls it.
    void Form_Activate();

protected:
    void showEvent(QShowEvent *event) override;
    void changeEvent(QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void reject() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct BusyScope {
        explicit BusyScope(int &count) : m_count(count) { ++m_count; }
        ~BusyScope() { --m_count; }
        int &m_count;
    };
    // Building (frmPropertiesBuild.cpp)
    void buildGeneralPage(QWidget *page);
    QWidget *buildGraphicsPage();
    void buildCommunicationsPage(QWidget *page);
    void buildDataCollectionPage(QWidget *page);
    void buildAdvancedPage(QWidget *page);
    void LoadCaptions();
    void connectHandlers();
    // Filling (frmPropertiesFill.cpp)
    void FillFixedLists();
    void FillDialog();
    void FillFromSiteRecord();
    void FillConsoleType();
    void FillDispenserType();
    void FillLink();
    void ApplyEquipmentTypeRules();
    void SwitchEtxOff();
    // Data collection (frmPropertiesCollection.cpp)
    void FillCollectionTypeList();
    void chooseType(int index); // a choice made by the dialog itself, with its click handling
    void TypeClicked();
    bool pollInProcess();
    frmPollingType *openEditor();
    void CreateNewTypeClicked();
    void EditCurrentTypeClicked();
    void RemoveCurrentTypeClicked();
    // Save (frmPropertiesSave.cpp)
    bool checkEntries();
    QList<PropertiesSave::Column> siteColumns();
    // Tanks (frmPropertiesTanks.cpp)
    void ShowTankRows(bool bLoad);
    void SetDefaultTankColors();
    void DrawStyleExample(int nTank);
    void StyleChosen(int row);
    void PickColour(int row, ColourBox *box);
    void TankGaugeClicked();
    void DispenserTypeClicked();
    void UpdateStartupViewOptions();
    void ShowDispenserControls(bool bVisible);
    void ClearExample();
    // Link (frmPropertiesLink.cpp)
    void EnableModeControls(int mode);
    void FillEtxLists();
    void EtxEnabledClicked(bool checked);
    void CodeClicked(bool checked);
    void ModemInitPressed(Qt::KeyboardModifiers modifiers, const QPoint &at);
    void TimeoutClicked(QCheckBox *box, QSpinBox *ud, QLabel *label);
    bool filterKey(QObject *watched, int keyAscii);
    void OneSecondTick();
    // Pages (frmPropertiesPages.cpp)
    void TabChanged(int page);
    void ApplyTabRules();
    void SetHelpContext();
    void HelpClicked();
    void PlaceHelpAfter(QWidget *control);
    void focusArrived(QWidget *control);
    void EnableContainer(QWidget *frame, bool enabled);
    void ApplyFontCharset();
    void changed() { bSettingsChanged = true; }
    void changedWhenReady() { if (bFormReady) bSettingsChanged = true; }

    PropertiesOpener &m_opener;
    PropertiesPrompts *m_prompts;
    std::unique_ptr<PropertiesPrompts> m_ownPrompts;
    ServletFetcher m_fetcher;
    QPointer<frmPollingType> m_editor;
    QImage m_example;
    int m_helpContext = 74;
    int m_lastPage = 0;
    bool m_activating = false;
    bool m_backFromEditor = false; // hidden for the schedule editor; its next activation is the return
    bool m_unloaded = false;
    int m_busy = 0; // a fill or a save is running (it may wait on the web application): no closing

    SiteSetupRecord EditSite;
    bool bSettingsChanged = false;
    bool bNameChanged = false;
    QString strOldLabel;
    bool bFormReady = false;
    bool bFirstActivate = false;
    bool bDialogFilled = false;
    int nHelpTabIndex = 0;
    bool bIgnoreTypeClick = false;
    bool bRebuildQueue = false;
    QVector<int> anCollectionTypeIds;
    bool bTypeLocked = false;
    bool bDispTypeLocked = false;
    int nGaugeListBase = 0;
    int nDispListBase = 0;

public:
    // Controls (named as on the pages).
    QTabWidget *tabProperties, *tabGraphics;
    QLabel *lblSiteName, *lblLanguage, *lblUnits, *lblTankGauge, *lblTankGaugeDisp, *lblDispenserType,
        *lblDispenserTypeDisp;
    QLineEdit *txtName, *mskCode;
    QCheckBox *chkCode, *chkQuickConnect;
    QComboBox *cmbLanguage, *cmbUnits, *cmbTankGauge, *cboDispenserType;
    QGroupBox *fraStartupView;
    QRadioButton *optStartupView[2];
    ClickLabel *lblTank[32];
    ColourBox *picFill[32], *picEmpty[32], *picLevel[32], *picText[32], *picBack[32];
    QComboBox *cmbStyle[32];
    QLabel *lblHeader[2][7];
    QLabel *picExample, *lblStyleTank, *lblStyleStyle;
    QPushButton *cmdRestoreDefaults;
    QGroupBox *frMode, *fraCommon, *frSerial, *frModem, *frTCP;
    QRadioButton *optMode[3], *optTone[2];
    QComboBox *cmbSerialData, *cmbSerialParity, *cmbSerialStop, *cmbSerialCOM, *cmbSerialBPS, *cmbModemBPS;
    QLabel *lblSerialData, *lblSerialParity, *lblSerialStop, *lblSerialCOM, *lblSerialBPS, *lblModemBPS;
    cmbDialsel *ctlDialsel;
    QLineEdit *txtModemPrefix, *txtModemNumber, *txtModemSuffix, *txtModemSwitch, *txtModemInit, *txtTCPAddress, *txtTCPPort;
    QLabel *lblModemPrefix, *lblModemNumber, *lblModemSuffix, *lblModemSwitch, *lblModemInit, *lblTCPAddress, *lblTCPPort;
    QCheckBox *chkModemInactivity, *chkModemSession;
    QSpinBox *udModemInactivity, *udModemSession;
    QLabel *lblModemInactivity, *lblModemSession;
    QGroupBox *fraDialIn, *fraDispPayfrontInbound, *fraAutomaticDataCollection;
    QCheckBox *chkAdjustedDelivery, *chkAlarmHistory, *chkDPX, *chkCompliance, *chkDelivery, *chkInventory,
        *chkLineLeakTest, *chkSensors, *chkTankSetup, *chkTankTest, *chkTankerLoad, *chkZorvSump,
        *chkDCAlarmHistory, *chkDCRegulatory, *chkDCFlow;
    QLabel *lblCollectionType;
    QComboBox *cmbType;
    QPushButton *cmdEditCurrentType, *cmdCreateNewType, *cmdRemoveCurrentType;
    QCheckBox *chkbxSiteEtxEnabled;
    QGroupBox *ETXDisplayFrame, *ETXComputerFrame;
    QLabel *lblDETXChar1, *lblDETXChar2, *lblCETXChar1, *lblCETXChar2, *LabelETxWarning;
    QComboBox *cmbDETXCHar1, *cmbDETXCHar2, *cmbCETXCHar1, *cmbCETXCHar2;
    QPushButton *btnRestoreDefaults, *cmdHelp, *cmdSave, *cmdClose;
    QTimer *tmrOneSecond;
    QMenu *mnuModemInitPopup;
    QAction *mnuModemInitPopup_String, *mnuModemInitPopup_Lock;
};
