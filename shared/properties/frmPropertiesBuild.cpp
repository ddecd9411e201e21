// Creating the dialog's controls and their captions.
#include "PropertiesControls.h"
#include "StringTable.h"
#include "cmbDialsel.h"
#include "frmProperties.h"
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>

namespace {
// The numbered text, or the design caption where the program's table has none.
QString res(int number, const char *design)
{
    // The test is whether the number exists, not what its text holds. The design captions are read
    // as Latin-1, so they must stay within that set.
    return StringTable::contains(number) ? StringTable::text(number) : QString::fromLatin1(design);
}

// Creates a control, gives it its object name and returns it. The extra arguments go before the
// parent, as Qt's widget constructors expect: make<QLabel>(p, "x", text) calls QLabel(text, p).
// The parent owns the result, so the member pointers must not be deleted by hand.
template <typename W, typename... A> W *make(QWidget *parent, const QString &name, A &&...args)
{
    auto *w = new W(std::forward<A>(args)..., parent);
    w->setObjectName(name);
    return w;
}

// For example, indexed("picFill", 3) gives "picFill_3". The number is the array index, counted
// from 0.
QString indexed(const char *name, int i) { return QString::fromLatin1(name) + QLatin1Char('_') + QString::number(i); }
}

// Creates the controls first and places them afterwards. None gets a visible text here;
// LoadCaptions supplies those once all five pages exist, so a control added here with a caption
// needs an entry there too.
void frmProperties::buildGeneralPage(QWidget *page)
{
    auto *g = new QGridLayout(page);
    lblSiteName = make<QLabel>(page, "lblSiteName");
    txtName = make<QLineEdit>(page, "txtName");
    // The limit holds for text set by the program as well as for typing: a longer name is cut to
    // 60 characters.
    txtName->setMaxLength(60);
    chkCode = make<QCheckBox>(page, "chkCode");
    mskCode = make<QLineEdit>(page, "mskCode");
    mskCode->setMaxLength(6);
    mskCode->setEchoMode(QLineEdit::Password); // the code is a secret: never echoed
    lblLanguage = make<QLabel>(page, "lblLanguage");
    cmbLanguage = make<QComboBox>(page, "cmbLanguage");
    cmbLanguage->setEnabled(false);
    lblUnits = make<QLabel>(page, "lblUnits");
    cmbUnits = make<QComboBox>(page, "cmbUnits");
    cmbUnits->setEnabled(false);
    chkQuickConnect = make<QCheckBox>(page, "chkQuickConnect");
    lblTankGauge = make<QLabel>(page, "lblTankGauge");
    lblTankGaugeDisp = make<QLabel>(page, "lblTankGaugeDisp");
    lblTankGaugeDisp->setFrameShape(QFrame::Box);
    cmbTankGauge = make<QComboBox>(page, "cmbTankGauge");
    // The box and lblTankGaugeDisp share one grid cell, so only one of the two should be visible
    // at a time. The page starts with the label.
    cmbTankGauge->hide();
    lblDispenserType = make<QLabel>(page, "lblDispenserType");
    lblDispenserTypeDisp = make<QLabel>(page, "lblDispenserTypeDisp");
    lblDispenserTypeDisp->setFrameShape(QFrame::Box);
    lblDispenserTypeDisp->hide();
    cboDispenserType = make<QComboBox>(page, "cboDispenserType");
    // Here both the box and its label start hidden; they share a cell in the same way as the tank
    // gauge pair.
    cboDispenserType->hide();
    fraStartupView = make<QGroupBox>(page, "fraStartupView");
    auto *sv = new QHBoxLayout(fraStartupView);
    // The assignment inside the call stores the pointer in the member array while the layout takes
    // the widget. Radio buttons with the same parent exclude each other, so these two need no
    // button group.
    for (int i = 0; i < 2; ++i) sv->addWidget(optStartupView[i] = make<QRadioButton>(fraStartupView, indexed("optStartupView", i)));
    // r is raised by the last widget of each line, so the widgets before it land in the same row.
    // A widget added to a line must go before the one with r++.
    int r = 0;
    g->addWidget(lblSiteName, r, 0); g->addWidget(txtName, r++, 1, 1, 2);
    g->addWidget(chkCode, r, 0); g->addWidget(mskCode, r++, 1);
    g->addWidget(lblLanguage, r, 0); g->addWidget(cmbLanguage, r++, 1);
    g->addWidget(lblUnits, r, 0); g->addWidget(cmbUnits, r++, 1);
    g->addWidget(chkQuickConnect, r++, 0);
    g->addWidget(lblTankGauge, r, 0); g->addWidget(lblTankGaugeDisp, r, 1); g->addWidget(cmbTankGauge, r++, 1);
    g->addWidget(lblDispenserType, r, 0); g->addWidget(lblDispenserTypeDisp, r, 1); g->addWidget(cboDispenserType, r++, 1);
    g->addWidget(fraStartupView, r++, 0, 1, 2);
    // r is 8 by now, one past the last used row. That empty row takes the spare height and keeps
    // the controls together at the top.
    g->setRowStretch(r, 1);
}

// Unlike the other builders, this one makes its own page and returns it without a parent; the tab
// widget takes ownership when the constructor adds it. The 32 tanks are spread over two inner tabs
// of 16 rows, but the control arrays run through from 0 to 31.
QWidget *frmProperties::buildGraphicsPage()
{
    auto *page = new QWidget;
    auto *h = new QHBoxLayout(page);
    tabGraphics = make<QTabWidget>(page, "tabGraphics");
    // One entry for each grid column, from left to right. The spelling goes into the object names
    // unchanged, such as lblHeaderTank_0 and lbHeaderStyle_1, so a lookup by name must use it as
    // it stands.
    static const char *headers[7] = {"lblHeaderTank", "lblHeaderFill", "lblHeaderEmpty", "lblHeaderLevel", "lblHeaderText", "lblHeaderBack", "lbHeaderStyle"};
    for (int p = 0; p < 2; ++p) {
        auto *inner = new QWidget;
        auto *g = new QGridLayout(inner);
        g->setVerticalSpacing(2);
        for (int c = 0; c < 7; ++c) g->addWidget(lblHeader[p][c] = make<QLabel>(inner, indexed(headers[c], p)), 0, c);
        for (int k = 0; k < 16; ++k) {
            // Turns tab and row into the array index. On the second tab (p = 1) row k = 3 gives 1
            // * 16 + 3 = 19: the controls are named with _19, and the label shows 20 because tanks
            // are numbered from 1.
            const int i = p * 16 + k;
            lblTank[i] = make<ClickLabel>(inner, indexed("lblTank", i), QString::number(i + 1));
            lblTank[i]->setFrameShape(QFrame::Box);
            lblTank[i]->setAlignment(Qt::AlignCenter);
            picFill[i] = make<ColourBox>(inner, indexed("picFill", i));
            picEmpty[i] = make<ColourBox>(inner, indexed("picEmpty", i));
            picLevel[i] = make<ColourBox>(inner, indexed("picLevel", i));
            picText[i] = make<ColourBox>(inner, indexed("picText", i));
            picBack[i] = make<ColourBox>(inner, indexed("picBack", i));
            cmbStyle[i] = make<QComboBox>(inner, indexed("cmbStyle", i));
            // The order has to match the headers above, since the position in this array is the
            // grid column.
            QWidget *row[7] = {lblTank[i], picFill[i], picEmpty[i], picLevel[i], picText[i], picBack[i], cmbStyle[i]};
            for (int c = 0; c < 7; ++c) {
                // Row 0 holds the headers, so tank rows start at 1: k = 0 goes to row 1 and k = 15
                // to row 16.
                g->addWidget(row[c], k + 1, c);
                // All cells start hidden, while the headers do not. The constructor calls
                // ShowTankRows after the pages are built.
                row[c]->hide();
            }
        }
        // Row 17 is the first one below the 16 tank rows; it takes up the spare height.
        g->setRowStretch(17, 1);
        tabGraphics->addTab(inner, p == 0 ? QStringLiteral("Tanks 1 To 16") : QStringLiteral("Tanks 17 To 32"));
    }
    h->addWidget(tabGraphics, 1);
    auto *side = new QVBoxLayout;
    lblStyleTank = make<QLabel>(page, "lblStyleTank");
    lblStyleStyle = make<QLabel>(page, "lblStyleStyle");
    for (QLabel *l : {lblStyleTank, lblStyleStyle}) {
        l->setAlignment(Qt::AlignCenter);
        l->setFont(QFont(QStringLiteral("Arial"), 12));
    }
    picExample = make<QLabel>(page, "picExample");
    // Integer division drops the remainder: 3495 / 15 is 233, and 3112 / 15 is 207.
    picExample->setFixedSize(3495 / 15, 3112 / 15);
    QFont courier(QStringLiteral("Courier New"));
    // The hint lets Qt pick another typewriter face where Courier New is not installed.
    courier.setStyleHint(QFont::TypeWriter);
    // The size is set separately because the QFont constructor takes whole points only.
    courier.setPointSizeF(8.25);
    picExample->setFont(courier);
    picExample->hide();
    cmdRestoreDefaults = make<QPushButton>(page, "cmdRestoreDefaults");
    side->addWidget(lblStyleTank);
    side->addWidget(lblStyleStyle);
    side->addWidget(picExample);
    side->addStretch(1);
    side->addWidget(cmdRestoreDefaults);
    h->addLayout(side);
    return page;
}

// Three small helpers create the repeated groups of controls. They take the member pointers by
// reference, so each call sets the members it is given. Their name and label arguments are object
// names, not captions.
void frmProperties::buildCommunicationsPage(QWidget *page)
{
    auto *g = new QGridLayout(page);
    frMode = make<QGroupBox>(page, "frMode");
    auto *m = new QVBoxLayout(frMode);
    // The array index is the mode that connectHandlers passes to EnableModeControls: 0 serial, 1
    // modem, 2 TCP/IP, as the captions name them. The shared parent makes the three exclusive.
    for (int i = 0; i < 3; ++i) m->addWidget(optMode[i] = make<QRadioButton>(frMode, indexed("optMode", i)));
    auto combo = [](QWidget *parent, const char *name, const char *label, QComboBox *&box, QLabel *&lbl, QGridLayout *l, int row) {
        lbl = make<QLabel>(parent, QString::fromLatin1(label));
        box = make<QComboBox>(parent, QString::fromLatin1(name));
        l->addWidget(lbl, row, 0);
        l->addWidget(box, row, 1);
    };
    fraCommon = make<QGroupBox>(page, "fraCommon");
    auto *c = new QGridLayout(fraCommon);
    combo(fraCommon, "cmbSerialData", "lblSerialData", cmbSerialData, lblSerialData, c, 0);
    combo(fraCommon, "cmbSerialParity", "lblSerialParity", cmbSerialParity, lblSerialParity, c, 1);
    combo(fraCommon, "cmbSerialStop", "lblSerialStop", cmbSerialStop, lblSerialStop, c, 2);
    frSerial = make<QGroupBox>(page, "frSerial");
    auto *s = new QGridLayout(frSerial);
    combo(frSerial, "cmbSerialCOM", "lblSerialCOM", cmbSerialCOM, lblSerialCOM, s, 0);
    combo(frSerial, "cmbSerialBPS", "lblSerialBPS", cmbSerialBPS, lblSerialBPS, s, 1);
    frModem = make<QGroupBox>(page, "frModem");
    auto *mo = new QGridLayout(frModem);
    // The dial selector takes row 0 over both columns. The rows below are numbered by hand: 1 for
    // the speed, 2 to 6 for the texts, 7 for tone and pulse. A new line must take a free number or
    // it will lie on top of another.
    ctlDialsel = make<cmbDialsel>(frModem, "ctlDialsel");
    mo->addWidget(ctlDialsel, 0, 0, 1, 2);
    combo(frModem, "cmbModemBPS", "lblModemBPS", cmbModemBPS, lblModemBPS, mo, 1);
    auto text = [](QWidget *parent, const char *name, const char *label, QLineEdit *&box, QLabel *&lbl, QGridLayout *l, int row, int limit) {
        lbl = make<QLabel>(parent, QString::fromLatin1(label));
        box = make<QLineEdit>(parent, QString::fromLatin1(name));
        // A limit of 0 means that none is set here; txtModemInit and txtTCPAddress use it and keep
        // Qt's own default.
        if (limit > 0) box->setMaxLength(limit);
        l->addWidget(lbl, row, 0);
        l->addWidget(box, row, 1);
    };
    text(frModem, "txtModemPrefix", "lblModemPrefix", txtModemPrefix, lblModemPrefix, mo, 2, 24);
    text(frModem, "txtModemNumber", "lblModemNumber", txtModemNumber, lblModemNumber, mo, 3, 40);
    text(frModem, "txtModemSuffix", "lblModemSuffix", txtModemSuffix, lblModemSuffix, mo, 4, 24);
    text(frModem, "txtModemSwitch", "lblModemSwitch", txtModemSwitch, lblModemSwitch, mo, 5, 24);
    text(frModem, "txtModemInit", "lblModemInit", txtModemInit, lblModemInit, mo, 6, 0);
    // The two buttons sit side by side in columns 0 and 1. As the radio buttons placed directly in
    // frModem they form one exclusive pair.
    for (int i = 0; i < 2; ++i) mo->addWidget(optTone[i] = make<QRadioButton>(frModem, indexed("optTone", i)), 7, i);
    // These controls get a parent but no place in the layout.
    auto timeout = [](QWidget *parent, const char *chk, const char *ud, const char *lbl, QCheckBox *&c, QSpinBox *&u, QLabel *&l) {
        c = make<QCheckBox>(parent, QString::fromLatin1(chk));
        u = make<QSpinBox>(parent, QString::fromLatin1(ud));
        // The spin box also clamps values set by the program: 0 becomes 1, and 75 becomes 59.
        u->setRange(1, 59);
        u->setValue(1);
        // The text is written out because the handler that copies the spin box into the label is
        // connected only later. It uses the same two digits as that handler.
        l = make<QLabel>(parent, QString::fromLatin1(lbl), QStringLiteral("01"));
        c->hide(); u->hide(); l->hide(); // carried from the fill to the save, never shown
    };
    timeout(frModem, "chkModemInactivity", "udModemInactivity", "lblModemInactivity", chkModemInactivity, udModemInactivity, lblModemInactivity);
    timeout(frModem, "chkModemSession", "udModemSession", "lblModemSession", chkModemSession, udModemSession, lblModemSession);
    frTCP = make<QGroupBox>(page, "frTCP");
    auto *t = new QGridLayout(frTCP);
    text(frTCP, "txtTCPAddress", "lblTCPAddress", txtTCPAddress, lblTCPAddress, t, 0, 0);
    // Five characters are enough for the highest port, 65535. The limit is on the length and says
    // nothing about the value.
    text(frTCP, "txtTCPPort", "lblTCPPort", txtTCPPort, lblTCPPort, t, 1, 5);
    g->addWidget(frMode, 0, 0);
    g->addWidget(fraCommon, 1, 0);
    g->addWidget(frSerial, 2, 0);
    // The modem frame spans rows 0 to 2 beside the mode, common and serial frames; the TCP frame
    // lies below across both columns.
    g->addWidget(frModem, 0, 1, 3, 1);
    g->addWidget(frTCP, 3, 0, 1, 2);
    mnuModemInitPopup = make<QMenu>(this, "mnuModemInitPopup");
    // The menu creates its actions itself, so make cannot name them, and the names are set by
    // hand. The texts are empty at this point, and LoadCaptions does not cover them.
    mnuModemInitPopup_String = mnuModemInitPopup->addAction(QString());
    mnuModemInitPopup_String->setObjectName(QStringLiteral("mnuModemInitPopup_String"));
    mnuModemInitPopup_Lock = mnuModemInitPopup->addAction(QString());
    mnuModemInitPopup_Lock->setObjectName(QStringLiteral("mnuModemInitPopup_Lock"));
}

void frmProperties::buildDataCollectionPage(QWidget *page)
{
    auto *g = new QGridLayout(page);
    fraDialIn = make<QGroupBox>(page, "fraDialIn");
    auto *d = new QGridLayout(fraDialIn);
    // Holds the addresses of the members because the pointers themselves have no value yet; the
    // loop below writes through them. The array runs parallel to names: entry n of one must belong
    // to entry n of the other.
    QCheckBox **kinds[] = {&chkAdjustedDelivery, &chkAlarmHistory, &chkDPX, &chkCompliance, &chkDelivery, &chkInventory,
                           &chkLineLeakTest, &chkSensors, &chkTankSetup, &chkTankTest, &chkTankerLoad, &chkZorvSump};
    static const char *names[] = {"chkAdjustedDelivery", "chkAlarmHistory", "chkDPX", "chkCompliance", "chkDelivery", "chkInventory",
                                  "chkLineLeakTest", "chkSensors", "chkTankSetup", "chkTankTest", "chkTankerLoad", "chkZorvSump"};
    // Fills the first column from top to bottom, then the second: i = 7, chkSensors, goes to row 7
    // % 6 = 1 and column 7 / 6 = 1. A further kind needs both arrays and the 12 changed, along
    // with its entries in LoadCaptions and connectHandlers.
    for (int i = 0; i < 12; ++i) d->addWidget(*kinds[i] = make<QCheckBox>(fraDialIn, QString::fromLatin1(names[i])), i % 6, i / 6);
    fraDispPayfrontInbound = make<QGroupBox>(page, "fraDispPayfrontInbound");
    auto *p = new QVBoxLayout(fraDispPayfrontInbound);
    // A separate box from chkAlarmHistory in the other frame, although both take caption 930.
    p->addWidget(chkDCAlarmHistory = make<QCheckBox>(fraDispPayfrontInbound, "chkDCAlarmHistory"));
    p->addWidget(chkDCRegulatory = make<QCheckBox>(fraDispPayfrontInbound, "chkDCRegulatory"));
    p->addWidget(chkDCFlow = make<QCheckBox>(fraDispPayfrontInbound, "chkDCFlow"));
    fraAutomaticDataCollection = make<QGroupBox>(page, "fraAutomaticDataCollection");
    // Disabling the group disables everything in it, so the type list and its three buttons stay
    // unusable until the frame is enabled, whatever their own state.
    fraAutomaticDataCollection->setEnabled(false);
    auto *a = new QVBoxLayout(fraAutomaticDataCollection);
    a->addWidget(lblCollectionType = make<QLabel>(fraAutomaticDataCollection, "lblCollectionType"));
    a->addWidget(cmbType = make<QComboBox>(fraAutomaticDataCollection, "cmbType"));
    a->addWidget(cmdEditCurrentType = make<QPushButton>(fraAutomaticDataCollection, "cmdEditCurrentType"));
    a->addWidget(cmdCreateNewType = make<QPushButton>(fraAutomaticDataCollection, "cmdCreateNewType"));
    a->addWidget(cmdRemoveCurrentType = make<QPushButton>(fraAutomaticDataCollection, "cmdRemoveCurrentType"));
    g->addWidget(fraDialIn, 0, 0, 2, 1);
    g->addWidget(fraDispPayfrontInbound, 0, 1);
    g->addWidget(fraAutomaticDataCollection, 1, 1);
}

// The display and the computer frame have the same make-up, so one helper builds both. Each call
// hands over the frame, label and box members to be set, in the order of their object names.
void frmProperties::buildAdvancedPage(QWidget *page)
{
    auto *g = new QGridLayout(page);
    chkbxSiteEtxEnabled = make<QCheckBox>(page, "chkbxSiteEtxEnabled");
    auto frame = [](QWidget *parent, const char *name, const char *l1, const char *c1, const char *l2, const char *c2,
                    QGroupBox *&f, QLabel *&lab1, QComboBox *&box1, QLabel *&lab2, QComboBox *&box2) {
        f = make<QGroupBox>(parent, QString::fromLatin1(name));
        auto *l = new QGridLayout(f);
        l->addWidget(lab1 = make<QLabel>(f, QString::fromLatin1(l1)), 0, 0);
        l->addWidget(box1 = make<QComboBox>(f, QString::fromLatin1(c1)), 0, 1);
        l->addWidget(lab2 = make<QLabel>(f, QString::fromLatin1(l2)), 1, 0);
        l->addWidget(box2 = make<QComboBox>(f, QString::fromLatin1(c2)), 1, 1);
        // An editable box can hold typed text that is not in its list, so currentIndex alone need
        // not describe what it shows.
        box1->setEditable(true);
        box2->setEditable(true);
    };
    frame(page, "ETXDisplayFrame", "lblDETXChar1", "cmbDETXCHar1", "lblDETXChar2", "cmbDETXCHar2", ETXDisplayFrame, lblDETXChar1,
          cmbDETXCHar1, lblDETXChar2, cmbDETXCHar2);
    frame(page, "ETXComputerFrame", "lblCETXChar1", "cmbCETXCHar1", "lblCETXChar2", "cmbCETXCHar2", ETXComputerFrame, lblCETXChar1,
          cmbCETXCHar1, lblCETXChar2, cmbCETXCHar2);
    btnRestoreDefaults = make<QPushButton>(page, "btnRestoreDefaults");
    LabelETxWarning = make<QLabel>(page, "LabelETxWarning");
    // The length of the warning depends on the string table; wrapping lets a long text run over
    // several lines in a dialog whose size is fixed.
    LabelETxWarning->setWordWrap(true);
    g->addWidget(chkbxSiteEtxEnabled, 0, 0, 1, 2);
    g->addWidget(ETXDisplayFrame, 1, 0);
    g->addWidget(ETXComputerFrame, 1, 1);
    g->addWidget(btnRestoreDefaults, 2, 0);
    g->addWidget(LabelETxWarning, 3, 0, 1, 2);
    g->setRowStretch(4, 1);
}

// Gives the controls their visible texts by way of res. It writes through the member pointers, so
// all pages must have been built and the tabs added before the call.
void frmProperties::LoadCaptions()
{
    // The position in this table is the tab index, so a page that is moved in the constructor must
    // be moved here too.
    static const struct { int number; const char *design; } pages[5] = {
        {947, "General"}, {948, "Graphics"}, {949, "Communications"}, {212, "Data Collection"}, {4772, "Advanced Options"}};
    for (int i = 0; i < 5; ++i) tabProperties->setTabText(i, res(pages[i].number, pages[i].design));
    // Not static like the other two tables, because it holds the control pointers of this one
    // dialog. A number may serve several controls: 6013 names both the third mode button and the
    // TCP frame. The doubled ampersand in a design caption shows as a single one, since Qt reads a
    // lone one as a shortcut mark.
    const struct { QWidget *w; int n; const char *d; } caps[] = {
        {lblSiteName, 901, "Site Name"}, {chkCode, 903, "Security Code"}, {lblLanguage, 904, "Language"}, {lblUnits, 905, "Units"},
        {chkQuickConnect, 6177, "Quick Connect"}, {lblTankGauge, 902, "Tank Gauge"}, {lblDispenserType, 6100, "Dispenser Type"},
        {fraStartupView, 6108, "Startup View"}, {optStartupView[0], 6106, "Tank"}, {optStartupView[1], 6105, "Dispenser"},
        {cmdRestoreDefaults, 913, "Restore Defaults"}, {frMode, 914, "Mode"}, {optMode[0], 915, "Serial (local)"},
        {optMode[1], 916, "Modem (remote)"}, {optMode[2], 6013, "TCP/IP"}, {lblSerialData, 919, "Data"}, {lblSerialParity, 920, "Parity"},
        {lblSerialStop, 921, "Stop"}, {frSerial, 6014, "Serial"}, {lblSerialCOM, 917, "COM"}, {lblSerialBPS, 918, "BPS"},
        {frModem, 6012, "Modem"}, {lblModemBPS, 923, "BPS"}, {lblModemPrefix, 924, "Prefix"}, {lblModemNumber, 925, "Number"},
        {lblModemSuffix, 926, "Suffix"}, {lblModemSwitch, 950, "Switch"}, {lblModemInit, 951, "Init"}, {optTone[0], 944, "Tone"},
        {optTone[1], 945, "Pulse"}, {chkModemInactivity, 927, "Inactivity timeout (minutes)"},
        {chkModemSession, 928, "Session timeout (minutes)"}, {frTCP, 6013, "TCP/IP"}, {lblTCPAddress, 6015, "Console Address"},
        {lblTCPPort, 6016, "Console Port"}, {fraDialIn, 929, "ATG - Inbound / Manual Data Collection"},
        {chkAdjustedDelivery, 751, "Adjusted Delivery"}, {chkAlarmHistory, 930, "Alarm History"}, {chkDPX, 753, "DPX"},
        {chkCompliance, 754, "Compliance"}, {chkDelivery, 755, "Delivery"}, {chkInventory, 756, "Inventory"},
        {chkLineLeakTest, 757, "Line Leak Test"}, {chkSensors, 931, "Sensors"}, {chkTankSetup, 759, "Tank Setup"},
        {chkTankTest, 760, "Tank Test"}, {chkTankerLoad, 5083, "Tanker Load"}, {chkZorvSump, 6173, "Zorv Sump Leak Test"},
        {fraDispPayfrontInbound, 6101, "Disp && Payfront - Inbound / Manual Data Collection"},
        {chkDCAlarmHistory, 930, "Alarm History"}, {chkDCRegulatory, 3705, "Regulatory"}, {chkDCFlow, 6102, "Flow"},
        {fraAutomaticDataCollection, 932, "Automatic Data Collection"}, {lblCollectionType, 701, "Collection Type"},
        {cmdEditCurrentType, 933, "Edit Current Type"}, {cmdCreateNewType, 934, "Create New Type"},
        {cmdRemoveCurrentType, 5100, "Disable Data Collection"}, {chkbxSiteEtxEnabled, 4773, "Site End Of Text Character Enabled"},
        {ETXDisplayFrame, 4774, "Display End of Text Characters"}, {lblDETXChar1, 4775, "Character 1:"},
        {lblDETXChar2, 4776, "Character 2:"}, {ETXComputerFrame, 4777, "Computer End of Text Characters"},
        {lblCETXChar1, 4775, "Character 1:"}, {lblCETXChar2, 4776, "Character 2:"}, {btnRestoreDefaults, 4778, "Restore Defaults"},
        {LabelETxWarning, 4816, ""}, {cmdHelp, 1001, "Help"}, {cmdSave, 1007, "Save"}, {cmdClose, 1004, "Close"}};
    for (const auto &c : caps) {
        const QString text = res(c.n, c.d);
        // QWidget has no common call for setting a text, so the class decides. QAbstractButton
        // covers check boxes, radio buttons and push buttons alike. A control of a class not
        // tested here would be passed over without any message.
        if (auto *b = qobject_cast<QAbstractButton *>(c.w)) b->setText(text);
        else if (auto *l = qobject_cast<QLabel *>(c.w)) l->setText(text);
        else if (auto *f = qobject_cast<QGroupBox *>(c.w)) f->setTitle(text);
    }
    // Ordered by grid column, like the header names in buildGraphicsPage.
    static const struct { int n; const char *d; } heads[7] = {{906, "Tank"}, {907, "Fill"}, {937, "Empty"}, {943, "Level"},
                                                            {910, "Text"}, {911, "Back"}, {912, "Style"}};
    // Both inner tabs have their own header labels and get the same seven texts.
    for (int p = 0; p < 2; ++p)
        for (int c = 0; c < 7; ++c) lblHeader[p][c]->setText(res(heads[c].n, heads[c].d));
}
