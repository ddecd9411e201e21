/*
 * Shows the unviewed alarms and warnings in two lists and writes the user's confirmation when the
 * window closes. Load prepares the window and starts a one-second timer, which reads the rows
 * again every 120 ticks. The rows last read are kept in recordedRows, and closing confirms from
 * these and not from the list items. Beside this, an asynchronous question to the web application
 * decides whether the dispenser button is enabled. Closing ends with the callbacks that refresh
 * the markers and bring back the main window.
 */
#include "frmAlarms.h"
#include <QPointer>
#include "GeneralFontWidgets.h"
#include "GeneralFonts.h"
#include "GeneralSettings.h"
#include "SiteRecords.h"
#include "SiteSEtupADOR.h"
#include "SiteTree.h"
#include "StringTable.h"
#include "Twips.h"
#include "WindowDesign.h"
#include "modErrorLog.h"
#include "modModelessMsgBox.h"
#include "modURL.h"
#include "ombrixdbLookups.h"
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSet>
#include <QTreeWidget>

namespace {
QString T(int n) { return StringTable::text(n); }

// The device of a tank, sensor or line alarm as the site's set-up names it ("  (Tank 1 UNLEADED)");
// empty for the other kinds and for a device that is not set up.
QString deviceSuffix(qint32 siteId, int category, qint32 deviceId)
{
    // Site 0 stands for no particular site, so there is no set-up to look the device up in.
    if (siteId == 0)
        return QString();
    const QString kind = QStringLiteral("%1").arg(category, 2, 10, QLatin1Char('0'));
    const char *word = nullptr;
    switch (ombrixdb::AlarmDeviceKindOf(kind)) {
    case ombrixdb::AlarmDeviceKind::Tank: word = "Tank"; break;
    case ombrixdb::AlarmDeviceKind::Sensor:
    case ombrixdb::AlarmDeviceKind::VantroSensor: word = "Sensor"; break;
    case ombrixdb::AlarmDeviceKind::Line: word = "Line"; break;
    case ombrixdb::AlarmDeviceKind::AsStored: return QString();
    }
    const ombrixdb::AlarmDevice d = ombrixdb::GetAlarmDevice(QString::number(siteId), kind, QString::number(deviceId));
    if (d.number.trimmed().isEmpty())
        return QString();
    // The outer trim drops the blank left by an empty text: number 1 without text gives "(Tank
    // 1)", not "(Tank 1 )".
    return QStringLiteral("  (%1 %2)").arg(QLatin1String(word), (d.number.trimmed() + QLatin1Char(' ') + d.text.trimmed()).trimmed());
}

using WindowDesign::arial;
using WindowDesign::placed;
}

frmAlarms::frmAlarms(const SiteTree &tree, QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint)
    , m_tree(tree)
{
    setObjectName(QStringLiteral("frmAlarms"));
    // The object outlives its closing, so Load can show it again; Load resets what unloadWork left
    // behind.
    setAttribute(Qt::WA_DeleteOnClose, false);
    setFont(arial(9.75));
    lblAlarms = placed(new QLabel(QStringLiteral("Alarms:"), this), "lblAlarms", 120, 240, 2175, 255, this);
    trvAlarms = placed(new QTreeWidget(this), "trvAlarms", 120, 480, 7215, 2535, this);
    chkAlarms = placed(new QCheckBox(QStringLiteral("Confirm Alarms"), this), "chkAlarms", 7440, 480, 1935, 495, this);
    lblHaveBeenViewedAlarms = placed(new QLabel(QStringLiteral("Have Been Viewed"), this), "lblHaveBeenViewedAlarms", 7680,
                                    1080, 1695, 255, this);
    lblWarnings = placed(new QLabel(QStringLiteral("Warnings:"), this), "lblWarnings", 120, 3360, 2415, 255, this);
    trvWarnings = placed(new QTreeWidget(this), "trvWarnings", 120, 3600, 7215, 2535, this);
    chkWarnings = placed(new QCheckBox(QStringLiteral("Confirm Warnings"), this), "chkWarnings", 7440, 3600, 2055, 495, this);
    lblHaveBeenViewedWarnings = placed(new QLabel(QStringLiteral("Have Been Viewed"), this), "lblHaveBeenViewedWarnings",
                                      7680, 4200, 1695, 255, this);
    cmdViewDispErrors = placed(new QPushButton(QStringLiteral("View Dispenser Errors"), this), "cmdViewDispErrors", 4200,
                              6360, 2475, 375, this);
    cmdHelp = placed(new QPushButton(QStringLiteral("Help"), this), "cmdHelp", 6840, 6360, 1215, 375, this);
    cmdClose = placed(new QPushButton(QStringLiteral("Close"), this), "cmdClose", 8160, 6360, 1215, 375, this);
    lstAlarmTableImage = placed(new QListWidget(this), "lstAlarmTableImage", 2040, 6420, 1815, 300, this);
    // The two trees are left out and keep the window's 9.75 point font.
    for (QWidget *w : std::initializer_list<QWidget *>{lblAlarms, trvAlarms, chkAlarms, lblHaveBeenViewedAlarms, lblWarnings,
                                                       trvWarnings, chkWarnings, lblHaveBeenViewedWarnings, cmdViewDispErrors,
                                                       cmdHelp, cmdClose})
        if (w != trvAlarms && w != trvWarnings)
            w->setFont(arial(9));
    for (QTreeWidget *t : {trvAlarms, trvWarnings})
        t->setHeaderHidden(true);
    cmdViewDispErrors->setVisible(false);
    cmdViewDispErrors->setEnabled(false);
    // This list is never shown; FillAlarmLists writes one line of numbers into it for each row
    // read.
    lstAlarmTableImage->setVisible(false);
    lstAlarmTableImage->setEnabled(false);
    inetXfer.setTimeout(30000);
    tmrOneSecond.setInterval(1000);
    connect(&tmrOneSecond, &QTimer::timeout, this, &frmAlarms::onTick);
    connect(cmdClose, &QPushButton::clicked, this, &QWidget::close);
    connect(cmdHelp, &QPushButton::clicked, this, [this] { WindowDesign::sendHelpKey(this); });
    connect(cmdViewDispErrors, &QPushButton::clicked, this, &frmAlarms::viewDispenserErrors);
}

frmAlarms::~frmAlarms() = default;

void frmAlarms::Load()
{
    resize(Twips::toPixels(QSize(9600, 7200), this));
    setFixedSize(size());
    ApplySiteCharset();
    lblAlarms->setText(T(401));
    lblWarnings->setText(T(402));
    chkAlarms->setText(T(403));
    lblHaveBeenViewedAlarms->setText(T(407));
    chkWarnings->setText(T(404));
    lblHaveBeenViewedWarnings->setText(T(407));
    cmdHelp->setText(T(1001));
    cmdClose->setText(T(1004));
    // Reset first, because with site 0 the lookup is skipped and a value from an earlier Load
    // would remain.
    bKelmoSite = false;
    if (nCurrentSiteId != 0) {
        QString label, phone, address;
        SiteSEtupADOR::GetSiteConnectInfo(QString::number(nCurrentSiteId), label, phone, address, bKelmoSite);
    }
    cmdViewDispErrors->setText(T(6107));
    cmdViewDispErrors->setVisible(true);
    QString caption = QStringLiteral("Ombrix");
    if (nCurrentSiteId != 0)
        caption += QStringLiteral(" [ ") + m_tree.FindSiteLabel(nCurrentSiteId) + QStringLiteral(" ] ");
    caption += QStringLiteral(" [ ") + T(208).toLower() + QStringLiteral(" ]");
    setWindowTitle(caption);
    FillAlarmLists();
    // With all sites bKelmoSite is false, so site 0 is tested separately to get its dispenser
    // check.
    if (bKelmoSite || nCurrentSiteId == 0)
        CheckDispenserErrors();
    else
        cmdViewDispErrors->setEnabled(false);
    nTickCount = 0;
    // Arms unloadWork again for this showing; without it a second closing would confirm nothing.
    m_unloaded = false;
    tmrOneSecond.start();
    show();
    raise();
    if (General::UseLocalFont)
        General::ApplyLocalFont(this);
}

void frmAlarms::ApplySiteCharset()
{
    SiteSEtupADOR::SetSiteCharset();
}

void frmAlarms::FillAlarmLists()
{
    trvAlarms->clear();
    trvWarnings->clear();
    lstAlarmTableImage->clear();
    // Replaced at each refill, so that closing confirms the rows behind the lists on display, not
    // ones that arrived since.
    recordedRows = UnviewedAlarmRows::Read(nCurrentSiteId);
    QList<QTreeWidgetItem *> alarms, warnings;
    for (const UnviewedAlarmRows::Row &r : std::as_const(recordedRows)) {
        lstAlarmTableImage->addItem(QStringLiteral("%1,%2,%3,%4").arg(r.category).arg(r.type).arg(r.siteId).arg(r.deviceId));
        const int level = ombrixdb::GetAlarmLevel(r.category, r.type);
        // Rows of another level stay in recordedRows but are not displayed; unloadWork tests the
        // level again and does not confirm them either.
        if (level != 1 && level != 2)
            continue;
        // A row of no site (-99) shows as site 0: no site labels, no hose prefix.
        const qint32 shown = r.siteId == -99 ? 0 : r.siteId;
        // Created without a parent; the trees take ownership when the finished lists are added
        // below.
        auto *item = new QTreeWidgetItem;
        item->setText(0, QStringLiteral("[ ") + m_tree.FindSiteLabel(shown) + QStringLiteral(" ] ")
                             + ombrixdb::GetAlarmText(shown, r.category, r.type, r.deviceId)
                             + deviceSuffix(shown, r.category, r.deviceId));
        item->setData(0, Qt::UserRole, QString::number(shown));
        (level == 2 ? alarms : warnings) << item;
    }
    trvAlarms->addTopLevelItems(alarms);
    trvWarnings->addTopLevelItems(warnings);
}

void frmAlarms::onTick()
{
    ++nTickCount;
    // At one tick a second this lets the work through every two minutes: ticks 1 to 119 return
    // here and tick 120 goes on.
    if (nTickCount % 120 != 0)
        return;
    FillAlarmLists();
    if (bKelmoSite)
        CheckDispenserErrors();
}

void frmAlarms::CheckDispenserErrors()
{
    // One question at a time: the flag is set before the request and cleared first thing in the
    // reply, whatever the reply says.
    if (m_checking)
        return;
    m_checking = true;
    const QString url = modURL::GetURL(modURL::UnviewedAlarmsExist, modURL::UrlArgs().site(nCurrentSiteId));
    inetXfer.get(url, [this](const QString &reply) {
        m_checking = false;
        const QString upper = reply.toUpper();
        if (upper.contains(QLatin1String("ALARM")) || upper.contains(QLatin1String("WARNING"))) {
            cmdViewDispErrors->setEnabled(true);
        } else {
            cmdViewDispErrors->setEnabled(false);
            // A reply with "FALSE" is the normal answer for nothing unviewed. Other text without
            // an alarm word, and an empty reply too, is logged and shown as an error.
            if (!upper.contains(QLatin1String("FALSE"))) {
                const QString text = QStringLiteral("Error checking alarms in Vorn.");
                modErrorLog::LogError(QStringLiteral("ombrix_s"), QStringLiteral("frmAlarms.CheckDispenserErrors"), text,
                                      QStringLiteral("Returned: [") + reply + QLatin1Char(']'));
                modModelessMsgBox::ModelessMsgBox(text + QStringLiteral("\r\n") + reply, 0, T(1006));
            }
        }
        emit dispenserChecked();
    });
}

void frmAlarms::viewDispenserErrors()
{
    modURL::UrlArgs args;
    if (nCurrentSiteId != 0)
        args.site(nCurrentSiteId);
    const QString url = modURL::GetURL(modURL::AlarmsPage, args);
    // This window comes back, and asks again, once the page window has closed.
    QPointer<frmAlarms> self = this;
    const auto back = [self] {
        if (!self)
            return;
        self->show();
        self->CheckDispenserErrors();
    };
    // Hidden, not closed: closeEvent does not run, so opening the page confirms no alarms even
    // with a box ticked.
    hide();
    if (showBrowser)
        showBrowser(url, nCurrentSiteId, back);
    else
        back();
}

void frmAlarms::closeEvent(QCloseEvent *event)
{
    // The Close button and the title bar both end here, so confirmation does not depend on how the
    // window is closed.
    unloadWork();
    event->accept();
}

void frmAlarms::unloadWork()
{
    // Runs once for each Load; a further close event must not confirm or call back again.
    if (m_unloaded)
        return;
    m_unloaded = true;
    tmrOneSecond.stop();
    const bool warnings = chkWarnings->isChecked(), alarms = chkAlarms->isChecked();
    if ((warnings || alarms) && !recordedRows.isEmpty()) {
        QSet<QString> done; // one confirmation marks every device of the site, category and type
        for (const UnviewedAlarmRows::Row &r : std::as_const(recordedRows)) {
            const int level = ombrixdb::GetAlarmLevel(r.category, r.type);
            // The key and the confirmation use the row's own site id, -99 included, not the 0
            // shown in the list, because the update matches stored values. Two rows of site 5,
            // category 2, type 3 on devices 1 and 2 share the key "5/2/3" and cause one update.
            const QString key = QStringLiteral("%1/%2/%3").arg(r.siteId).arg(r.category).arg(r.type);
            if (((warnings && level == 1) || (alarms && level == 2)) && !done.contains(key)) {
                done.insert(key);
                UnviewedAlarmRows::ConfirmAlarmRows(r.siteId, r.category, r.type);
            }
        }
        // Purging comes after the loop, since it deletes only viewed rows and should include those
        // just confirmed. It depends on the alarm box alone, so confirming only warnings deletes
        // nothing.
        if (alarms) {
            if (nCurrentSiteId != 0)
                UnviewedAlarmRows::PurgeViewedCommAlarms(nCurrentSiteId);
            else
                UnviewedAlarmRows::PurgeAllViewedCommAlarms();
        }
    }
    // Called after the database work, so that the marker pass no longer finds the rows confirmed
    // above.
    if (checkForAlarmsAndWarnings)
        checkForAlarmsAndWarnings();
    if (showCommWindow)
        showCommWindow();
}
