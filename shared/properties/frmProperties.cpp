// The dialog's life cycle: load, activation, closing, and the wiring of its controls.
#include "frmProperties.h"
#include "FixedWindow.h"
#include "GeneralFontWidgets.h"
#include "GeneralSettings.h"
#include "PropertiesControls.h"
#include "StringTable.h"
#include "cmbDialsel.h"
#include "modModelessMsgBox.h"
#include <QCheckBox>
#include <QCloseEvent>
#include <QColorDialog>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>
#include <QApplication>
#include <QKeyEvent>
#include "OleColor.h"
#include "PropertiesTables.h"
#include "SiteSEtupADOR.h"
#include "frmPollingType.h"

namespace {
// The platform's colour dialog; help shown as the context's topic.
class WidgetPrompts : public PropertiesPrompts {
public:
    // The owner is the parent of the colour dialog and the fallback receiver of the F1 key. When
    // the dialog makes this object itself, it holds it in m_ownPrompts, so the pointer stays valid
    // for as long as the object lives.
    explicit WidgetPrompts(QWidget *owner) : m_owner(owner) {}
    bool PickColour(qint32 current, qint32 &picked) override
    {
        const QColor c = QColorDialog::getColor(OleColor::toQColor(current), m_owner);
        // Cancelling gives an invalid colour; picked then keeps its old value, and false tells the
        // caller that nothing was chosen.
        if (!c.isValid()) return false;
        picked = OleColor::fromQColor(c);
        return true;
    }
    // The F1 key to the focused control (the Help button), which carries the context.
    void ShowHelp(int context) override
    {
        QWidget *target = QApplication::focusWidget();
        // The focus may be nowhere or in another window of the application; the dialog itself then
        // takes the key.
        if (!target || target->window() != m_owner) target = m_owner;
        target->setProperty("HelpContextID", context);
        // sendEvent delivers at once and does not take ownership, so the event can live on the
        // stack. The property has to be set first because the key is handled before the call
        // returns.
        QKeyEvent f1(QEvent::KeyPress, Qt::Key_F1, Qt::NoModifier);
        QCoreApplication::sendEvent(target, &f1);
    }
private:
    QWidget *m_owner;
};
}

// Builds the controls, then loads captions and fixed lists, and connects the handlers only after
// that. The site's own data is not read here: bFirstActivate leaves that to the first
// Form_Activate, once the opener has set nCurrentSiteId.
frmProperties::frmProperties(PropertiesOpener &opener, PropertiesPrompts *prompts, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      m_opener(opener), m_prompts(prompts)
{
    FixedWindow::apply(this, FixedWindow::NotMovable);
    m_fetcher.setBlocksInput(true);
    // m_prompts is the pointer in use in either case. A caller's object stays the caller's and
    // must outlive its use here; m_ownPrompts is filled only when none was passed.
    if (!m_prompts) {
        m_ownPrompts = std::make_unique<WidgetPrompts>(this);
        m_prompts = m_ownPrompts.get();
    }
    setObjectName(QStringLiteral("frmProperties"));
    setFont(QFont(QStringLiteral("Arial"), 9));
    // The divisions give 696 by 500 pixels.
    setFixedSize(10440 / 15, 7500 / 15);
    auto *v = new QVBoxLayout(this);
    tabProperties = new QTabWidget(this);
    tabProperties->setObjectName(QStringLiteral("tabProperties"));
    QWidget *pages[5];
    for (int i = 0; i < 5; ++i) pages[i] = new QWidget;
    buildGeneralPage(pages[0]);
    pages[1] = buildGraphicsPage();
    buildCommunicationsPage(pages[2]);
    buildDataCollectionPage(pages[3]);
    buildAdvancedPage(pages[4]);
    // The tabs start without titles. LoadCaptions names them by position, so the order of this
    // array and of its table must agree.
    for (QWidget *p : pages) tabProperties->addTab(p, QString());
    v->addWidget(tabProperties, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    // The pairs carry the addresses of the member pointers, so the loop sets the members
    // themselves. Auto-default is turned off because Enter in an entry field of a QDialog would
    // otherwise press one of these buttons.
    for (auto [b, name] : {std::pair{&cmdHelp, "cmdHelp"}, {&cmdSave, "cmdSave"}, {&cmdClose, "cmdClose"}}) {
        *b = new QPushButton(this);
        (*b)->setObjectName(QString::fromLatin1(name));
        (*b)->setAutoDefault(false);
        buttons->addWidget(*b);
    }
    v->addLayout(buttons);
    tmrOneSecond = new QTimer(this);
    tmrOneSecond->setObjectName(QStringLiteral("tmrOneSecond"));
    tmrOneSecond->setInterval(1000);

    // Load.
    setProperty("Tag", m_opener.TagText());
    m_opener.ClearSiteSettingsSaved();
    LoadCaptions();
    FillFixedLists();
    ShowTankRows(true);
    // While bFormReady is false, changedWhenReady ignores the timeouts and the end-of-text lists.
    bIgnoreTypeClick = bFormReady = bDialogFilled = false;
    ShowDispenserControls(true);
    if (General::UseLocalFont) General::ApplyLocalFont(this);
    // Comes after the lists are filled, so that the index changes of that filling reach no
    // handler.
    connectHandlers();
    tmrOneSecond->start();
    bFirstActivate = true;
}

// m_editor is a QPointer: if the editor has already been deleted it reads as null, and the delete
// does nothing.
frmProperties::~frmProperties() { delete m_editor; }

// Connects every control once; a second call would run the handlers twice. Most edits end in
// changed(), which sets the flag closeEvent asks about. Filling the dialog fires the same signals,
// which is why Form_Activate clears the flag afterwards.
void frmProperties::connectHandlers()
{
    // General page.
    connect(txtName, &QLineEdit::textChanged, this, [this] { bNameChanged = true; changed(); });
    connect(chkCode, &QCheckBox::toggled, this, &frmProperties::CodeClicked);
    connect(cmbUnits, &QComboBox::currentIndexChanged, this, &frmProperties::changed);
    // A choice toggles two buttons, one off and one on; only the one going on counts.
    for (QRadioButton *o : optStartupView) connect(o, &QRadioButton::toggled, this, [this](bool on) { if (on) changed(); });
    connect(chkQuickConnect, &QCheckBox::toggled, this, &frmProperties::changed);
    connect(cmbTankGauge, &QComboBox::currentIndexChanged, this, &frmProperties::TankGaugeClicked);
    connect(cboDispenserType, &QComboBox::currentIndexChanged, this, &frmProperties::DispenserTypeClicked);
    // Graphics page.
    for (int i = 0; i < 32; ++i) {
        // The index is -1 when a list is emptied or has no selection, and there is no style to
        // show then.
        connect(cmbStyle[i], &QComboBox::currentIndexChanged, this, [this, i](int at) { if (at >= 0) StyleChosen(i); });
        connect(lblTank[i], &ClickLabel::clicked, this, [this, i] { StyleChosen(i); });
        cmbStyle[i]->installEventFilter(this);
        for (ColourBox *b : {picFill[i], picEmpty[i], picLevel[i], picText[i], picBack[i]}) {
            connect(b, &ColourBox::clicked, this, [this, i, b] { PickColour(i, b); });
            // The empty colour's changed signal is not connected; its click still goes to
            // PickColour like the others.
            if (b != picEmpty[i]) connect(b, &ColourBox::changed, this, &frmProperties::changed);
        }
    }
    connect(cmdRestoreDefaults, &QPushButton::clicked, this, [this] {
        SetDefaultTankColors();
        ClearExample();
        changed();
    });
    // Communications page.
    for (int i = 0; i < 3; ++i)
        connect(optMode[i], &QRadioButton::toggled, this, [this, i](bool on) { if (on) { EnableModeControls(i); changed(); } });
    for (QComboBox *c : {cmbSerialCOM, cmbSerialData, cmbSerialParity, cmbSerialStop, cmbSerialBPS, cmbModemBPS}) {
        connect(c, &QComboBox::currentIndexChanged, this, &frmProperties::changed);
        c->installEventFilter(this);
    }
    cmbSerialStop->installEventFilter(this);
    connect(ctlDialsel, &cmbDialsel::Click, this, &frmProperties::changed);
    for (QLineEdit *t : {txtModemPrefix, txtModemNumber, txtModemSuffix, txtModemSwitch, txtModemInit, txtTCPAddress, txtTCPPort})
        connect(t, &QLineEdit::textChanged, this, &frmProperties::changed);
    txtModemInit->installEventFilter(this);
    txtTCPAddress->installEventFilter(this);
    txtTCPPort->installEventFilter(this);
    connect(mnuModemInitPopup_String, &QAction::triggered, this, [this] { txtModemInit->setText(General::GetModemInitString()); });
    // The lock command is looked up by the row chosen in cmbModemBPS at the moment of the click.
    // Setting the text fires textChanged, which marks the settings as changed.
    connect(mnuModemInitPopup_Lock, &QAction::triggered, this, [this] {
        txtModemInit->setText(General::GetModemInitString() + PropertiesTables::SpeedLockCommand(cmbModemBPS->currentIndex()));
    });
    for (int i = 0; i < 2; ++i)
        connect(optTone[i], &QRadioButton::toggled, this, [this, i](bool on) { if (on) { EditSite.DialTone = i == 0 ? -1 : 0; changed(); } });
    connect(chkModemInactivity, &QCheckBox::toggled, this, [this] { TimeoutClicked(chkModemInactivity, udModemInactivity, lblModemInactivity); });
    connect(chkModemSession, &QCheckBox::toggled, this, [this] { TimeoutClicked(chkModemSession, udModemSession, lblModemSession); });
    // The label mirrors the value with two digits, so 5 shows as "05".
    connect(udModemInactivity, &QSpinBox::valueChanged, this, [this](int v) { lblModemInactivity->setText(QStringLiteral("%1").arg(v, 2, 10, QLatin1Char('0'))); changedWhenReady(); });
    connect(udModemSession, &QSpinBox::valueChanged, this, [this](int v) { lblModemSession->setText(QStringLiteral("%1").arg(v, 2, 10, QLatin1Char('0'))); changedWhenReady(); });
    // Data collection page: the data kinds are edits.
    for (QCheckBox *c : {chkAdjustedDelivery, chkAlarmHistory, chkDPX, chkCompliance, chkDelivery, chkInventory, chkLineLeakTest,
                         chkSensors, chkTankSetup, chkTankTest, chkTankerLoad, chkZorvSump, chkDCAlarmHistory, chkDCRegulatory, chkDCFlow})
        connect(c, &QCheckBox::toggled, this, &frmProperties::changed);
    // Emptying the list reports -1, which must not be handled as a choice of type.
    connect(cmbType, &QComboBox::currentIndexChanged, this, [this](int at) { if (at >= 0) TypeClicked(); });
    cmbType->installEventFilter(this);
    connect(cmdCreateNewType, &QPushButton::clicked, this, &frmProperties::CreateNewTypeClicked);
    connect(cmdEditCurrentType, &QPushButton::clicked, this, &frmProperties::EditCurrentTypeClicked);
    connect(cmdRemoveCurrentType, &QPushButton::clicked, this, &frmProperties::RemoveCurrentTypeClicked);
    // Advanced options.
    connect(chkbxSiteEtxEnabled, &QCheckBox::toggled, this, &frmProperties::EtxEnabledClicked);
    for (QComboBox *c : {cmbDETXCHar1, cmbDETXCHar2, cmbCETXCHar1, cmbCETXCHar2}) {
        connect(c, &QComboBox::currentIndexChanged, this, &frmProperties::changedWhenReady);
        c->installEventFilter(this);
    }
    // Unchecking fires toggled only if the box was checked, so EtxEnabledClicked does not run when
    // there is nothing to undo.
    connect(btnRestoreDefaults, &QPushButton::clicked, this, [this] { chkbxSiteEtxEnabled->setChecked(false); });
    // Outside the pages.
    connect(tabProperties, &QTabWidget::currentChanged, this, &frmProperties::TabChanged);
    connect(cmdHelp, &QPushButton::clicked, this, &frmProperties::HelpClicked);
    // The result is dropped here; closeEvent is the caller that needs it, to refuse a close.
    connect(cmdSave, &QPushButton::clicked, this, [this] { SaveSiteProperties(); });
    connect(cmdClose, &QPushButton::clicked, this, &QDialog::close);
    connect(tmrOneSecond, &QTimer::timeout, this, &frmProperties::OneSecondTick);
    // The casts give the braced list one element type, which the loop needs because the controls
    // are of different classes.
    for (QWidget *w : {static_cast<QWidget *>(chkCode), static_cast<QWidget *>(mskCode), static_cast<QWidget *>(chkModemSession),
                       static_cast<QWidget *>(cmdCreateNewType), static_cast<QWidget *>(cmdRemoveCurrentType),
                       static_cast<QWidget *>(cmdRestoreDefaults), static_cast<QWidget *>(cmdHelp), static_cast<QWidget *>(cmdSave),
                       static_cast<QWidget *>(cmdClose)})
        w->installEventFilter(this);
}

void frmProperties::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // The first activation fills the dialog once it is on the screen.
    if (bFirstActivate) QTimer::singleShot(0, this, &frmProperties::Form_Activate);
}

void frmProperties::changeEvent(QEvent *event)
{
    QDialog::changeEvent(event);
    // Qt sends this event for losing activation as well as for gaining it; only the gain is
    // handled.
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && isVisible()) Form_Activate();
}

// closeEvent settles the event itself and does not hand it to QDialog, whose own handler calls
// reject() on a visible dialog and would lead back here.
void frmProperties::reject()
{
    close(); // Esc closes through the closing question and the opener's restore
}

// Reached from both showEvent's timer and changeEvent, in either order. The first call to get
// through fills the dialog; later ones find bFirstActivate false and at most refresh the
// collection types.
void frmProperties::Form_Activate()
{
    // A closed dialog (a fill still queued, an event before its deletion) does nothing.
    if (m_activating || m_unloaded || !isVisible()) return;
    m_activating = true;
    m_opener.ClearSiteLabelChanged();
    bRebuildQueue = false;
    tabGraphics->hide();
    if (bFirstActivate) {
        // Keeps m_busy above zero until this block ends, so closeEvent refuses to close during the
        // fill.
        const BusyScope busy(m_busy);
        bFirstActivate = false;
        // No input until the fill has ended: nothing half-filled can be edited or saved meanwhile.
        setEnabled(false);
        FillDialog();
        bDialogFilled = true;
        ShowTankRows(true);
        // Filling the controls fires their change signals. Without this reset an untouched dialog
        // would ask about saving when closed.
        bSettingsChanged = false;
        tabProperties->setCurrentIndex(0);
        bTankGraphicsChanged = false;
        raise();
        // Cleared again so that nothing set by the tab change or by raise() counts as an edit.
        bSettingsChanged = false;
        bNameChanged = false;
    } else if (m_backFromEditor && !(m_editor && m_editor->isVisible())) {
        // Only the return from the schedule editor refreshes the collection types; another
        // window's coming and going leaves the operator's choice alone.
        m_backFromEditor = false;
        // The id is read again because the editor may have stored another type for this site; the
        // list is then filled from it.
        EditSite.CollectionTypeId = SiteSEtupADOR::GetSiteCollectionType(nCurrentSiteId);
        FillCollectionTypeList();
        if (cmbType->currentIndex() == 0) {
            cmdEditCurrentType->setEnabled(false);
            cmdRemoveCurrentType->setEnabled(false);
        }
    }
    setEnabled(true);
    // Cleared last, so that an activation caused by the steps above cannot start a second pass.
    m_activating = false;
}

void frmProperties::closeEvent(QCloseEvent *event)
{
    if (m_unloaded) {
        event->accept();
        return;
    }
    // A close that arrives while a fill or a save runs (from a box it shows) would delete the
    // dialog under it: refused; the dialog closes once they have ended.
    if (m_busy) {
        event->ignore();
        return;
    }
    if (bSettingsChanged) {
        const int answer = modModelessMsgBox::ModelessMsgBox(StringTable::text(849), 36, StringTable::text(850));
        // Yes with a failed save keeps the dialog open. Yes with a good save goes on to close, and
        // any other answer closes without saving.
        if (answer == modModelessMsgBox::vbYes && !SaveSiteProperties()) {
            event->ignore();
            return;
        }
    }
    tmrOneSecond->stop();
    event->accept();
    // Set before the opener's window is shown: an activation caused by that finds the flag and
    // returns, and a second close is accepted without asking or calling the opener again.
    m_unloaded = true;
    m_opener.ShowCommWindow();
}
