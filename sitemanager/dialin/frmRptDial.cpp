/*
 * Keeps one modeless box on screen that names the current site and the time a call was reported.
 * `g_box` is the only record of the box: `Load` creates it or reuses it and refreshes its texts,
 * while `Unload` gives it up, whether called directly or through the box's own close event. After
 * an unload, pointers to the box or its labels must not be kept, because the object is deleted
 * soon after.
 */
#include "frmRptDial.h"
#include "Clock.h"
#include "GeneralFontWidgets.h"
#include "GeneralSettings.h"
#include "SiteSEtupADOR.h"
#include "SiteSetupRecord.h"
#include "StringTable.h"
#include "Twips.h"
#include <QCloseEvent>
#include <QGridLayout>
#include <QLabel>
#include <QLocale>
#include <QPushButton>

namespace {
frmRptDial *g_box = nullptr;
}

frmRptDial *frmRptDial::loaded() { return g_box; }

frmRptDial *frmRptDial::Load(int captionMessage)
{
    // Noted before the box is created, since afterwards `g_box` is set in either case and `fill`
    // could not tell a new box from a reused one.
    const bool loading = !g_box;
    if (loading)
        g_box = new frmRptDial;
    g_box->fill(captionMessage, loading);
    g_box->show();
    return g_box;
}

void frmRptDial::Unload()
{
    if (!g_box)
        return;
    frmRptDial *box = g_box;
    // Cleared before the deferred deletion, so a `Load` that comes in between makes a new box
    // instead of reusing the dying one.
    g_box = nullptr;
    box->lblSiteName->setText(QStringLiteral(" "));
    box->hide();
    // Deletion waits for the event loop because `closeEvent` calls this from inside the box
    // itself.
    box->deleteLater();
}

QString frmRptDial::captionFrom(const QString &message)
{
    const qsizetype slash = message.indexOf(QLatin1Char('/'));
    if (slash < 0)
        return QStringLiteral("Dial-In");
    const QString first = message.left(slash);
    // A part shorter than two characters counts as no caption: "Calling/Called" gives "Calling",
    // but "A/B" and "/B" give "Dial-In".
    return first.size() < 2 ? QStringLiteral("Dial-In") : first;
}

frmRptDial::frmRptDial()
    : lblSite(new QLabel(QStringLiteral("Site:")))
    , lblSiteName(new QLabel(QStringLiteral("[ Sample Site ] ")))
    , TimeLabel(new QLabel(QStringLiteral("Time")))
    , cmdClose(new QPushButton(QStringLiteral("Close")))
{
    setObjectName(QStringLiteral("frmRptDial"));
    setAttribute(Qt::WA_DeleteOnClose, false);
    setWindowTitle(QStringLiteral("Dial-In"));
    lblSite->setObjectName(QStringLiteral("lblSite"));
    lblSite->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    lblSiteName->setObjectName(QStringLiteral("lblSiteName"));
    TimeLabel->setObjectName(QStringLiteral("TimeLabel"));
    cmdClose->setObjectName(QStringLiteral("cmdClose"));
    // The labels and the button were made without a parent; adding them to this layout makes the
    // box their owner.
    auto *grid = new QGridLayout(this);
    grid->addWidget(lblSite, 0, 0);
    grid->addWidget(lblSiteName, 0, 1, 1, 2);
    grid->addWidget(TimeLabel, 1, 1, 1, 2);
    grid->addWidget(cmdClose, 2, 2, Qt::AlignRight);
    resize(Twips::toPixels(QSize(5955, 1620), this));
    connect(cmdClose, &QPushButton::clicked, this, &QWidget::close);
}

frmRptDial::~frmRptDial()
{
    // The unloaded box may be destroyed after a newer one was loaded, so only its own entry is
    // cleared.
    if (g_box == this)
        g_box = nullptr;
}

void frmRptDial::fill(int captionMessage, bool loading)
{
    // The site's language chooses the script; Qt's fonts carry every script, so the site's
    // character set needs no font change here.
    SiteSEtupADOR::SetSiteCharset();
    setWindowTitle(captionFrom(StringTable::text(captionMessage)));
    TimeLabel->setText(QLocale::system().toString(Clock::now(), QLocale::ShortFormat));
    lblSiteName->setText(QStringLiteral("[ ") + CurrentSite().Label + QStringLiteral(" ]  "));
    lblSite->setText(StringTable::text(4160));
    // A reused box already has the font from its first fill.
    if (loading && General::UseLocalFont)
        General::ApplyLocalFont(this);
}

void frmRptDial::closeEvent(QCloseEvent *event)
{
    event->accept();
    Unload();
}
