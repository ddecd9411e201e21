/*
 * Checks the tank text window in two steps: first the text builder alone, with values set in the
 * shared arrays, then the window opened over a site window. Open runs a modal loop, so the checks
 * are queued beforehand and must close the window themselves for Open to return. The builder joins
 * its lines with CR LF, while the label holds them with LF alone.
 */
#include "TankPictureFixture.h"
#include "TankPopupText.h"
#include "TankWindowsFactory.h"
#include "frmTankPopup.h"
#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QStringList>
#include <QTest>
#include <QTimer>

namespace {
class TankPopup : public TankPictureTest {};

// Pads the caption to 15 columns; the value brings its own leading blanks, whose number differs by
// line.
QString v(const char *caption, const char *value)
{
    return QString::fromLatin1(caption).leftJustified(15, QLatin1Char(' ')) + QString::fromLatin1(value);
}
QString joined(const QStringList &lines) { return lines.join(QStringLiteral("\r\n")); }
}

TEST_F(TankPopup, TextLinesByWhatIsKnown)
{
    site(4);
    // The blanks around the label must be gone from the first line of the text.
    tank(2, 2, QStringLiteral("   Super Unleaded 98 Octane  "));
    const QStringList head = {QStringLiteral("Super Unleaded 98 Octane"), v("Volume", "   5000"), v("Ullage", "   5000"),
                              v("TC Volume", "   4980"), v("Height", "    46")};
    // Nothing set: no water lines, no headings; the temperature line stays even when not reported.
    live().Temperature[2] = -1;
    EXPECT_EQ(TankPopupText::FillTankDetails(2), joined(head + QStringList{v("Temperature", " -1.00")}));
    live().Temperature[2] = -3.5;
    // A water volume of 0 is a reading and gets its line; -1 leaves the line out.
    live().WaterVolume[2] = 0;
    live().WaterHeight[2] = 1.25;
    limits(2);
    EXPECT_EQ(TankPopupText::FillTankDetails(2),
              joined(head + QStringList{v("Water Volume", "     0"), v("Water Level", "  1.25"),
                                        v("Temperature", " -3.50"), QString(), QStringLiteral("Alarms/Warnings"),
                                        v("Max Product", "    9500"), v("High Product", "   9000"),
                                        v("Overfill", "   9800"), v("Delivery Needed", "  2000"),
                                        v("Low Product", "   500"), QString(), QStringLiteral("Tank Setup"),
                                        v("Capacity", "   10000"), v("Diameter", "    96")}));
    // One limit alone brings its heading; the diameter alone the set-up heading.
    setup().TankMaxProduct[2] = setup().TankHighProduct[2] = setup().TankOverfillLimit[2] = -1;
    // Low product and diameter stay set. The match below runs across both headings, so a leftover
    // limit or capacity line would break it.
    setup().TankDeliveryLimit[2] = setup().TankCapacity[2] = -1;
    const QString text = TankPopupText::FillTankDetails(2);
    EXPECT_TRUE(text.contains(QStringLiteral("Alarms/Warnings\r\n") + v("Low Product", "   500") + "\r\n\r\nTank Setup\r\n"
                              + v("Diameter", "    96")))
        << text.toStdString();
    // A tank number outside 1..32 gives an empty text.
    for (int bad : {0, -1, 33, 1000}) EXPECT_EQ(TankPopupText::FillTankDetails(bad), QString()) << bad;
}

// Opened as the right click does: at the site window's top right, the clicked tank's text, a new
// value within one tick, closed by cmdClose; a bad Tag gives an empty window.
TEST_F(TankPopup, OpensAtTopRightAndFollowsTheValues)
{
    site(2);
    tank(2, 1);
    QWidget siteWindow;
    siteWindow.setGeometry(200, 150, 640, 480);
    siteWindow.show();
    // A failed ASSERT inside the lambda ends the lambda alone, so this flag proves that its last
    // check was reached.
    bool checked = false;
    QTimer::singleShot(0, [&] {
        auto *popup = qobject_cast<frmTankPopup *>(QApplication::activeModalWidget());
        ASSERT_NE(popup, nullptr);
        // Open hands over the tank number through the site window's Tag property.
        EXPECT_EQ(siteWindow.property("Tag").toString(), QStringLiteral("2"));
        EXPECT_EQ(popup->windowTitle(), QStringLiteral("Tank Details"));
        EXPECT_EQ(popup->cmdClose->text(), QStringLiteral("Close"));
        EXPECT_EQ(popup->frameGeometry().right(), siteWindow.frameGeometry().right());
        EXPECT_EQ(popup->frameGeometry().top(), siteWindow.frameGeometry().top());
        EXPECT_TRUE(popup->lblTankDetails->text().startsWith(QStringLiteral("Unleaded\n") + v("Volume", "   5000")));
        live().Volume[2] = 7250;
        // With a tick each second, 2500 ms leaves room for a late one.
        EXPECT_TRUE(QTest::qWaitFor([&] { return popup->lblTankDetails->text().contains(v("Volume", "   7250")); }, 2500));
        QTest::mouseClick(popup->cmdClose, Qt::LeftButton);
        checked = true;
    });
    frmTankPopup::Open(&siteWindow, 2);
    EXPECT_TRUE(checked);

    // The window is built without Open here, because Open would replace the bad Tag with a tank
    // number. A later tick must not bring any text either.
    siteWindow.setProperty("Tag", QStringLiteral("x"));
    frmTankPopup bad(&siteWindow);
    bad.Form_Load();
    EXPECT_EQ(bad.lblTankDetails->text(), QString());
    bad.tmrOneSecond_Timer();
    EXPECT_EQ(bad.lblTankDetails->text(), QString());
}
