/*
 * Runs the raw terminal window, where a command is picked, typed or started from a custom button
 * and goes to the request engine under the terminal's requester number. LoadTerminal rebuilds the
 * texts, the command box and CustomCommandList; LayoutCustomButtons passes that list to m_bar, and
 * showBar copies the resulting places and states to the widgets. Because m_bar measures from the
 * list's height, that height is restored before a rebuild and shortened again by ShowButtonBar
 * afterwards. The one-second timer keeps the communication alarm blinking.
 */
#include "frmTerminal.h"
#include "FixedWindow.h"
#include "ConsoleSetupModel.h"
#include "CustomCommandStore.h"
#include "GeneralFontWidgets.h"
#include "GeneralSettings.h"
#include "RequestEngine.h"
#include "RequestType.h"
#include "SettingsStore.h"
#include "SiteSEtupADOR.h"
#include "SiteSetupRecord.h"
#include "StringTable.h"
#include "TerminalCommandLists.h"
#include "frmCustomCommands.h"
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QToolButton>

namespace {
// Converts twips to whole pixels at 15 to one; the list of 9255 by 4890 twips becomes 617 by 326
// pixels.
QRect px(const QRect &t) { return QRect(t.x() / 15, t.y() / 15, t.width() / 15, t.height() / 15); }
QRect twips(int l, int t, int w, int h) { return px(QRect(l, t, w, h)); }
constexpr int kRequester = RequestType::Terminal;
// Used both for the list widget and for m_bar, so the two start from the same place.
const QRect kListPlace(90, 960, 9255, 4890);
constexpr int kButtonHeight = 375;

// Prefers the default printer and falls back to the first available one. With no printer at all
// the result is null, which the caller has to test.
std::unique_ptr<QPrinter> systemPrinter()
{
    const QPrinterInfo info = QPrinterInfo::defaultPrinter().isNull() && !QPrinterInfo::availablePrinters().isEmpty()
                                  ? QPrinterInfo::availablePrinters().first()
                                  : QPrinterInfo::defaultPrinter();
    if (info.isNull()) return nullptr;
    return std::make_unique<QPrinter>(info);
}
}

frmTerminal::frmTerminal(RequestEngine &engine, QWidget *parent)
    : QWidget(parent, Qt::Window), m_engine(engine), m_bar(kListPlace, kButtonHeight)
{
    setObjectName(QStringLiteral("frmTerminal"));
    FixedWindow::apply(this, FixedWindow::NotMovable, FixedWindow::Minimise);
    setAttribute(Qt::WA_DeleteOnClose);
    setFont(QFont(QStringLiteral("Arial"), 9));
    setFixedSize(twips(0, 0, 9480, 6795).size());
    auto button = [this](const char *name, const QRect &place) {
        auto *b = new QPushButton(this);
        b->setObjectName(QLatin1String(name));
        b->setGeometry(place);
        return b;
    };
    cmbCommand = new QComboBox(this);
    cmbCommand->setObjectName(QStringLiteral("cmbCommand"));
    cmbCommand->setGeometry(twips(120, 120, 2535, 345));
    cmbCommand->setEditable(true); // the text may be a name not in the list; typing is refused
    cmbCommand->lineEdit()->setReadOnly(true);
    cmbCommand->setInsertPolicy(QComboBox::NoInsert);
    cmbCommand->installEventFilter(this);
    // The box's line edit is a widget of its own, and a filter on the box does not see events
    // delivered to it, so it needs the filter too.
    cmbCommand->lineEdit()->installEventFilter(this);
    lblCommAlarm = new QLabel(this);
    lblCommAlarm->setObjectName(QStringLiteral("lblCommAlarm"));
    QFont bold(QStringLiteral("Arial"), 9.75);
    bold.setBold(true);
    lblCommAlarm->setFont(bold);
    lblCommAlarm->setAlignment(Qt::AlignCenter);
    lblCommAlarm->setGeometry(twips(3420, 120, 2895, 195));
    lblCommAlarm->hide();
    txtCommand = new QLineEdit(this);
    txtCommand->setObjectName(QStringLiteral("txtCommand"));
    txtCommand->setGeometry(twips(120, 480, 7695, 375));
    txtCommand->installEventFilter(this);
    cmdSend = button("cmdSend", twips(7920, 480, 1455, 375));
    // The line starts empty and textChanged fires only on a change, so the disabled state has to
    // be set by hand.
    cmdSend->setEnabled(false);
    lstTerminal = new QListWidget(this);
    lstTerminal->setObjectName(QStringLiteral("lstTerminal"));
    lstTerminal->setSelectionMode(QAbstractItemView::ExtendedSelection);
    QFont courier(QStringLiteral("Courier New"));
    courier.setStyleHint(QFont::TypeWriter);
    courier.setFixedPitch(true);
    courier.setPointSizeF(8.25);
    lstTerminal->setFont(courier);
    lstTerminal->setGeometry(px(kListPlace));
    lstTerminal->installEventFilter(this);
    cmdClear = button("cmdClear", twips(120, 5940, 1455, 375));
    cmdPrint = button("cmdPrint", twips(120, 6390, 1455, 375));
    cmdSetupCustomCommands = button("cmdSetupCustomCommands", twips(1710, 5940, 4215, 375));
    chkShowCommandButtons = new QCheckBox(this);
    chkShowCommandButtons->setObjectName(QStringLiteral("chkShowCommandButtons"));
    chkShowCommandButtons->setGeometry(twips(1740, 6420, 3765, 345));
    auto arrow = [this](const char *name, Qt::ArrowType type, const QRect &place) {
        auto *b = new QToolButton(this);
        b->setObjectName(QLatin1String(name));
        b->setArrowType(type);
        b->setGeometry(place);
        b->hide();
        return b;
    };
    cmdUp = arrow("cmdUp", Qt::UpArrow, twips(6030, 5880, 915, 375));
    cmdDown = arrow("cmdDown", Qt::DownArrow, twips(6030, 6255, 915, 375));
    cmdCustCommand << button("cmdCustCommand", twips(7140, 5880, 1455, 375));
    cmdCustCommand[0]->hide();
    connect(cmdCustCommand[0], &QPushButton::clicked, this, [this] { cmdCustCommand_Click(0); });
    cmdHelp = button("cmdHelp", twips(7140, 6360, 1125, 375));
    cmdClose = button("cmdClose", twips(8310, 6360, 1125, 375));

    // activated comes from a pick by the user, not from changes made in code, so refilling the box
    // in LoadTerminal does not run this.
    connect(cmbCommand, &QComboBox::activated, this, [this](int) {
        LookupCommand(cmbCommand->currentText());
        bCommandTyped = false;
    });
    connect(txtCommand, &QLineEdit::textChanged, this, [this](const QString &t) { cmdSend->setEnabled(!t.isEmpty()); });
    connect(cmdSend, &QPushButton::clicked, this, &frmTerminal::cmdSend_Click);
    connect(cmdClear, &QPushButton::clicked, this, [this] {
        lstTerminal->clear();
        // An emptied list leaves the Tab order but can still be clicked; cmdSend_Click brings it
        // back.
        lstTerminal->setFocusPolicy(Qt::ClickFocus);
    });
    connect(cmdPrint, &QPushButton::clicked, this, &frmTerminal::cmdPrint_Click);
    connect(chkShowCommandButtons, &QCheckBox::clicked, this, &frmTerminal::chkShowCommandButtons_Click);
    connect(cmdUp, &QToolButton::clicked, this, [this] { m_bar.Up(); showBar(); });
    connect(cmdDown, &QToolButton::clicked, this, [this] { m_bar.Down(); showBar(); });
    connect(cmdSetupCustomCommands, &QPushButton::clicked, this, &frmTerminal::cmdSetupCustomCommands_Click);
    connect(cmdHelp, &QPushButton::clicked, this, [this] {
        cmdHelp->setProperty("HelpContextID", 27);
        QKeyEvent f1(QEvent::KeyPress, Qt::Key_F1, Qt::NoModifier);
        QCoreApplication::sendEvent(cmdHelp, &f1);
    });
    connect(cmdClose, &QPushButton::clicked, this, &QWidget::close);
    tmrOneSecond.setInterval(1000);
    connect(&tmrOneSecond, &QTimer::timeout, this, &frmTerminal::tmrOneSecond_Timer);
    // Printers are looked up when this is called, not when the window is built.
    printer = systemPrinter;
}

frmTerminal::~frmTerminal() = default;

void frmTerminal::Form_Load()
{
    if (General::UseLocalFont) General::ApplyLocalFont(this);
    const QString shown = SettingsStore::GetSetting(SettingsStore::kApp, QStringLiteral("System"),
                                                    QStringLiteral("ShowCustomCommands"), QStringLiteral("False"));
    // Blanks and letter case do not matter, so " true " counts as set; any other text means off.
    bShowCustomCommands = shown.trimmed().compare(QLatin1String("True"), Qt::CaseInsensitive) == 0;
    LoadTerminal();
    if (chkShowCommandButtons->isChecked() != bShowCustomCommands) {
        chkShowCommandButtons->setChecked(bShowCustomCommands);
        // setChecked does not emit clicked, so the handler is called directly. bShowCustomCommands
        // already equals the tick, so the setting is not written back.
        chkShowCommandButtons_Click();
    }
    tmrOneSecond.start();
}

void frmTerminal::Form_Activate()
{
    setEnabled(true);
    nEnableTicks = 2;
    ApplyCharset();
    // The height must be back before LoadTerminal lays out the buttons. From the full 4890 twips
    // the first row starts at 960 + 4890 - 750 = 5100; from the shortened 4140 it would start at
    // 4350, too high by two button heights.
    m_bar.RestoreListHeight();
    LoadTerminal();
    // LoadTerminal leaves the list at full height, so a ticked box needs the bar shown again.
    if (chkShowCommandButtons->isChecked()) ShowButtonBar();
    bCommandTyped = false;
}

void frmTerminal::ApplyCharset()
{
    // Qt fonts carry no character set: the texts are decoded already, so only the set is chosen.
    SiteSEtupADOR::SetSiteCharset();
}

void frmTerminal::LoadTerminal()
{
    ApplyCharset();
    cmdClear->setText(LoadResString(3300));
    cmdPrint->setText(LoadResString(1003));
    cmdHelp->setText(LoadResString(1001));
    cmdClose->setText(LoadResString(1004));
    cmdSend->setText(LoadResString(3301));
    cmdSetupCustomCommands->setText(LoadResString(4557));
    chkShowCommandButtons->setText(LoadResString(4558));
    lblCommAlarm->setText(QStringLiteral("* * * ") + LoadResString(3697) + QStringLiteral(" * * *"));
    setWindowTitle(QStringLiteral("Ombrix [ ") + CurrentSite().Label + QStringLiteral(" ] [ ") + LoadResString(3605)
                   + QStringLiteral(" ]"));
    nBlinkCount = 0;
    // Clearing the box below wipes its text, and bCommandTyped is reset before it is needed again,
    // so both are saved first.
    const QString remembered = cmbCommand->currentText();
    const bool typed = bCommandTyped;
    cmbCommand->clear();
    cmbCommand->addItems(TerminalCommandLists::OfferedLabelTexts(CurrentSite()));
    cmbCommand->setCurrentIndex(0);
    // Has no effect while bCommandTyped is set, which is why a typed command survives the rebuild.
    LookupCommand(cmbCommand->currentText());
    bCommandTyped = false;
    if (!remembered.isEmpty()) {
        cmbCommand->setEditText(remembered);
        // The command line goes with the pick that stays shown; a typed command stays as typed.
        if (!typed) LookupCommand(remembered);
    }
    nEnableTicks = 0;
    setEnabled(true);
    nEnableTicks = 1;
    raise();
    // The program's open connection serves the query; it is not opened anew at every rebuild.
    CustomCommandList.clear();
    // When no rows can be loaded the list stays empty, and the layout then hides the custom
    // buttons.
    if (const auto rows = CustomCommandStore::LoadRows(INT_MAX)) {
        for (const CustomCommandStore::Row &r : *rows) {
            if (r.Name.isEmpty()) continue;
            // A named row without a command still gets a button, but a disabled one, and it is not
            // offered in the command box.
            CustomCommandList.append({r.Name, !r.Command.isEmpty()});
            if (!r.Command.isEmpty()) cmbCommand->addItem(r.Name);
        }
    }
    // Set once more because filling the box may have changed the text it shows.
    if (!remembered.isEmpty()) cmbCommand->setEditText(remembered);
    LayoutCustomButtons();
}

void frmTerminal::LayoutCustomButtons()
{
    const QFontMetrics metrics(font());
    // Font metrics are in pixels here; times 15 gives the twips that button widths are kept in.
    m_bar.LayoutCustomButtons(CustomCommandList, [&](const QString &t) { return metrics.horizontalAdvance(t) * 15; });
    // Widgets are only added, never removed: going from 3 to 8 buttons creates indices 3 to 7.
    // Each click handler captures its own index, so the order of cmdCustCommand must not change.
    for (int i = int(cmdCustCommand.size()); i < m_bar.buttons.size(); ++i) {
        auto *b = new QPushButton(this);
        b->setObjectName(QStringLiteral("cmdCustCommand"));
        b->setProperty("Index", i);
        b->hide();
        connect(b, &QPushButton::clicked, this, [this, i] { cmdCustCommand_Click(i); });
        cmdCustCommand << b;
    }
    showBar();
}

void frmTerminal::ShowButtonBar()
{
    m_bar.ShowButtonBar();
    showBar();
}

// Shows what the button bar holds.
void frmTerminal::showBar()
{
    lstTerminal->setGeometry(px(m_bar.listPlace));
    for (int i = 0; i < cmdCustCommand.size(); ++i) {
        QPushButton *b = cmdCustCommand[i];
        if (i >= m_bar.buttons.size()) {
            b->hide();
            continue;
        }
        const TerminalButtonBar::Button &s = m_bar.buttons[i];
        b->setGeometry(px(s.place));
        // The caption may be cut to fit, so the full name travels in Tag, where
        // cmdCustCommand_Click reads it.
        b->setProperty("Tag", s.tag);
        b->setText(s.caption);
        b->setEnabled(s.enabled);
        b->setVisible(s.visible);
    }
    cmdUp->setGeometry(px(m_bar.upPlace));
    cmdDown->setGeometry(px(m_bar.downPlace));
    cmdUp->setVisible(m_bar.upVisible);
    cmdDown->setVisible(m_bar.downVisible);
    cmdUp->setEnabled(m_bar.upEnabled);
    cmdDown->setEnabled(m_bar.downEnabled);
}

void frmTerminal::chkShowCommandButtons_Click()
{
    // The bar is updated on every call, while the setting is saved only if the tick differs from
    // the remembered value. That lets Form_Load use this handler without a write.
    const bool ticked = chkShowCommandButtons->isChecked();
    if (ticked) {
        ShowButtonBar();
    } else {
        m_bar.HideButtonBar();
        showBar();
    }
    if (ticked != bShowCustomCommands) {
        SettingsStore::SaveSetting(SettingsStore::kApp, QStringLiteral("System"), QStringLiteral("ShowCustomCommands"),
                                   ticked ? QStringLiteral("True") : QStringLiteral("False"));
        bShowCustomCommands = ticked;
    }
}

// Fills the command line with the command belonging to a label or custom name. A command typed by
// hand is kept unless whateverTyped is true, as it is for a click on a custom button.
void frmTerminal::LookupCommand(const QString &text, bool whateverTyped)
{
    if (bCommandTyped && !whateverTyped) return;
    txtCommand->setText(TerminalCommandLists::LookupCommand(text, CurrentSite()));
}

void frmTerminal::cmdSend_Click()
{
    m_engine.addRequests(kRequester, txtCommand->text());
    m_engine.sendNextRequest();
    // Replies are expected in the list from now on, so it can be reached with Tab again after a
    // clear.
    lstTerminal->setFocusPolicy(Qt::StrongFocus);
}

void frmTerminal::cmdCustCommand_Click(int index)
{
    // An index without a widget is ignored.
    if (index < 0 || index >= cmdCustCommand.size()) return;
    const QString name = cmdCustCommand[index]->property("Tag").toString();
    cmbCommand->setEditText(name);
    // The lookup must come before cmdSend_Click, which sends whatever text stands in the command
    // line.
    LookupCommand(name, true);
    cmdSend_Click();
}

// Goes through the same restore, rebuild and show order as Form_Activate, for the same reason, and
// opens the editor last.
void frmTerminal::cmdSetupCustomCommands_Click()
{
    m_bar.RestoreListHeight();
    LoadTerminal();
    if (chkShowCommandButtons->isChecked()) ShowButtonBar();
    m_editor = frmCustomCommands::Open();
}

void frmTerminal::AddLine(const QString &line)
{
    lstTerminal->addItem(line);
    // Making the new line current also scrolls it into view, so the latest reply stays visible.
    lstTerminal->setCurrentRow(lstTerminal->count() - 1);
}

void frmTerminal::tmrOneSecond_Timer()
{
    // LoadTerminal leaves nEnableTicks at 1, so this runs on the next five ticks, for the values 1
    // to 5, and then rests until the next rebuild.
    if (nEnableTicks <= 5) {
        // The window is disabled and enabled again; the focus stays where it was.
        QPointer<QWidget> focus = focusWidget();
        setEnabled(false);
        setEnabled(true);
        if (focus) focus->setFocus();
        ++nEnableTicks;
    }
    ++nBlinkCount;
    if (m_engine.state().bCommAlarm) {
        QPalette p = lblCommAlarm->palette();
        // Even counts show red and odd ones white. LoadTerminal sets the count to 0 and it is
        // raised just above, so the first tick after a rebuild shows white.
        p.setColor(QPalette::WindowText, nBlinkCount % 2 == 0 ? QColor(255, 0, 0) : QColor(255, 255, 255));
        lblCommAlarm->setPalette(p);
        lblCommAlarm->show();
    } else {
        lblCommAlarm->hide();
    }
    // The console reports alarms or warnings: the title bar flashes.
    if (!consoleSetupModel().liveAlarms.NoActiveAlarms) QApplication::alert(this);
}
