/*
 * Shows one tank's values as text in a small modal window beside the site window. Open stores the
 * tank number in the site window's Tag, loads the form and runs it until closed. A one-second
 * timer rebuilds the text from the Tag, so the site window must outlive the pop-up. The final
 * position is set in showEvent.
 */
#include "frmTankPopup.h"
#include "CustomAlarmLabels.h"
#include "GeneralFontWidgets.h"
#include "GeneralSettings.h"
#include "SiteSEtupADOR.h"
#include "StringTable.h"
#include "TankPopupText.h"
#include <QLabel>
#include <QPushButton>

namespace {
// Design units of the window (twips, 15 per pixel).
QRect twips(int l, int t, int w, int h) { return QRect(l / 15, t / 15, w / 15, h / 15); }
}

frmTankPopup::frmTankPopup(QWidget *siteWindow) : QDialog(nullptr), m_siteWindow(siteWindow)
{
    setObjectName(QStringLiteral("frmTankPopup"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    // Open creates the dialog as a local object, so closing must not delete it as well.
    setAttribute(Qt::WA_DeleteOnClose, false);
    // Twips become pixels at a fixed 15: 2910 by 4515 gives 194 by 301.
    setFixedSize(twips(0, 0, 2910, 4515).size());
    setFont(QFont(QStringLiteral("Arial"), 9));
    lblTankDetails = new QLabel(this);
    lblTankDetails->setObjectName(QStringLiteral("lblTankDetails"));
    lblTankDetails->setGeometry(twips(0, 0, 2895, 4095));
    lblTankDetails->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    lblTankDetails->setTextFormat(Qt::PlainText);
    QFont courier(QStringLiteral("Courier New"));
    courier.setStyleHint(QFont::TypeWriter);
    courier.setFixedPitch(true);
    courier.setPointSizeF(8.25);
    lblTankDetails->setFont(courier);
    cmdClose = new QPushButton(this);
    cmdClose->setObjectName(QStringLiteral("cmdClose"));
    cmdClose->setGeometry(twips(1680, 4080, 1095, 375));
    connect(cmdClose, &QPushButton::clicked, this, &QDialog::accept);
    tmrOneSecond.setInterval(1000);
    connect(&tmrOneSecond, &QTimer::timeout, this, &frmTankPopup::tmrOneSecond_Timer);
}

int frmTankPopup::tagTank() const
{
    // No site window, or a Tag that is not a number, gives 0, for which the text is empty.
    return m_siteWindow ? m_siteWindow->property("Tag").toString().trimmed().toInt() : 0;
}

void frmTankPopup::Form_Load()
{
    cmdClose->setText(LoadResString(1004));
    SetLabelCharset();
    setWindowTitle(LoadResString(3400));
    // Fills the label before the window is shown; otherwise it would stay blank until the first
    // tick.
    FillTankDetails(tagTank());
    raise();
    if (General::UseLocalFont) General::ApplyLocalFont(this);
    tmrOneSecond.start();
}

// Reads the Tag again at each tick, so a changed tank number shows within about a second.
void frmTankPopup::tmrOneSecond_Timer() { FillTankDetails(tagTank()); }

void frmTankPopup::FillTankDetails(int tank)
{
    // Lines joined with CR LF; the label shows them as line breaks.
    QString text = TankPopupText::FillTankDetails(tank);
    // The shared text uses CR LF, while a plain-text label needs only the line feed.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    lblTankDetails->setText(text);
}

void frmTankPopup::SetLabelCharset()
{
    // Qt fonts carry no character set: the texts are decoded already, so only the set is chosen.
    SiteSEtupADOR::SetSiteCharset();
}

void frmTankPopup::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // The frame is known once shown: the outer right edge meets the site window's.
    if (!m_topRight.isNull()) move(m_topRight.x() - frameGeometry().width(), m_topRight.y());
}

void frmTankPopup::Open(QWidget *siteWindow, int tank)
{
    // Written before Form_Load, which fills the text from this property.
    siteWindow->setProperty("Tag", QString::number(tank));
    frmTankPopup popup(siteWindow);
    const QRect site = siteWindow->frameGeometry();
    // Left plus width is the edge just past the frame; QRect::right() would be one pixel less.
    popup.m_topRight = QPoint(site.left() + site.width(), site.top());
    popup.Form_Load();
    popup.exec();
}
