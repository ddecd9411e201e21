/*
 * Drives the polling type window through its real widgets, with key presses, mouse clicks and
 * focus changes, and checks captions, model state and database rows. Every test gets a new window
 * for site 21 from SetUp, over the database that the queue fixture prepares. Prompts land in
 * env().prompts and are answered by env().answer, so the order of the questions can be checked
 * along with the result. The properties dialog is a bare widget, watched for whether closing the
 * window brings it up.
 */
#include "PollingTypeWidgets.h"
#include "QueueFixture.h"
#include "StringTable.h"
#include "frmPollingType.h"
#include "modModelessMsgBox.h"
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>

namespace {
QString T(int n) { return StringTable::text(n); }
}

class PollingTypeWindow : public QueueTest {
protected:
    void SetUp() override
    {
        QueueTest::SetUp();
        addSite({21, 0, "2", "0", -1});
        props.setProperty("Tag", "1");
        form = std::make_unique<frmPollingType>();
        form->setPropertiesDialog(&props);
        form->nCurrentSiteId = 21;
        form->bATGDataCollected = true;
    }
    void TearDown() override
    {
        // The window goes first, while the base fixture's state is still there for its destructor.
        form.reset();
        QueueTest::TearDown();
    }
    // Steps through the list with arrow keys, so the box reacts as it does to an operator; from 0
    // to 5 that is five Down presses. The index must exist in the list, since the keys stop at
    // either end and the loop would then never finish.
    void choose(QComboBox *box, int index)
    {
        box->setFocus();
        while (box->currentIndex() < index)
            QTest::keyClick(box, Qt::Key_Down);
        while (box->currentIndex() > index)
            QTest::keyClick(box, Qt::Key_Up);
    }
    // Declared before the form, which is given its address, so that it is also destroyed after it.
    QWidget props;
    std::unique_ptr<frmPollingType> form;
};

TEST_F(PollingTypeWindow, LoadsCaptionsAndLists)
{
    form->ShowForm(nullptr);
    frmPollingType &f = *form;
    EXPECT_EQ(f.windowTitle(), "Ombrix");
    EXPECT_EQ(f.size(), QSize(640, 480));
    const std::pair<QWidget *, int> captions[] = {
        {f.cmdHelp, 1001}, {f.cmdSave, 1007}, {f.cmdClose, 1004}, {f.cmdAdd, 1009}, {f.cmdRemove, 1008},
        {f.lblCollectionType, 701}, {f.lblRetries, 702}, {f.lblDataType, 703}, {f.lblTo, 704},
        {f.lblInterval, 705}, {f.lblDayOfWeek, 706}, {f.lblDate, 1010}, {f.lblTime, 1011},
        {f.lblMinutes, 707}, {f.lblPastTheHour, 708}};
    // Reading the text as a property covers buttons and labels alike without a cast.
    for (const auto &[w, text] : captions)
        EXPECT_EQ(w->property("text").toString(), T(text)) << w->objectName().toStdString();
    EXPECT_EQ(f.findChild<QComboBox *>("cmbDataType"), f.cmbDataType);
    EXPECT_EQ(f.txtCollectionType->text(), T(843));
    EXPECT_EQ(f.lblRetriesValue->text(), "01");
    EXPECT_EQ(f.cmbDataType->count(), 14);
    EXPECT_EQ(f.cmbDataPeriod->count(), 7);
    EXPECT_EQ(f.cmbDataMonthday->currentIndex(), 1);
    EXPECT_FALSE(f.cmbDataWeekday->isEnabled());
    EXPECT_FALSE(f.udHourOffset->isEnabled());
    EXPECT_TRUE(f.cmdRemove->isEnabled());
    EXPECT_TRUE(f.tmrOneSecond->isActive());
    EXPECT_FALSE(props.isVisible());
}

TEST_F(PollingTypeWindow, ComposeAddRemoveAndSaveThroughTheControls)
{
    freeze("2026-12-14 10:00:00");
    form->show();
    frmPollingType &f = *form;
    QTest::keyClick(f.cmbDataType, 'x'); // the lists take no typing
    EXPECT_EQ(f.cmbDataType->currentIndex(), 0);

    choose(f.cmbDataType, 5); // inventory
    choose(f.cmbDataPeriod, 4); // daily
    EXPECT_TRUE(f.udHourOffset->isEnabled());
    // One click on each arrow gives "02" and text 1013, which become the "02:00 PM" of the line
    // and of the saved Time-of-Day.
    QTest::mouseClick(f.udHourOffset->upButton(), Qt::LeftButton);
    QTest::mouseClick(f.udAMPM->upButton(), Qt::LeftButton);
    EXPECT_EQ(f.lblHourOffset->text(), "02");
    EXPECT_EQ(f.lblAMPM->text(), T(1013));
    QTest::mouseClick(f.cmdAdd, Qt::LeftButton);
    ASSERT_EQ(f.lstPollEvents->count(), 1);
    EXPECT_EQ(f.lstPollEvents->item(0)->text(),
              T(756) + "... " + T(769) + T(838) + "02:00 PM... " + T(839) + "\tATG");
    EXPECT_FALSE(f.cmdAdd->isEnabled());

    // Changing the period enables Add again, which went disabled once its line was in the list.
    choose(f.cmbDataPeriod, 0);
    QTest::mouseClick(f.cmdAdd, Qt::LeftButton);
    QTest::mouseClick(f.cmdAdd, Qt::LeftButton); // disabled: no second line
    ASSERT_EQ(f.lstPollEvents->count(), 2);
    QTest::mouseClick(f.udRetries->upButton(), Qt::LeftButton);
    EXPECT_EQ(f.lblRetriesValue->text(), "02");

    // visualItemRect answers in viewport coordinates, so the click must go to the viewport and not
    // to the list itself.
    const QRect second = f.lstPollEvents->visualItemRect(f.lstPollEvents->item(1));
    QTest::mouseClick(f.lstPollEvents->viewport(), Qt::LeftButton, {}, second.center());
    // Lines count from 0, so 1 is the second line; removing it leaves the daily one to be saved.
    EXPECT_EQ(f.model().selectedLine, 1);
    QTest::mouseClick(f.cmdRemove, Qt::LeftButton);
    EXPECT_EQ(f.lstPollEvents->count(), 1);

    f.txtCollectionType->selectAll();
    QTest::keyClicks(f.txtCollectionType, "Evening");
    EXPECT_EQ(f.model().label, "Evening");
    QTest::mouseClick(f.cmdSave, Qt::LeftButton);
    EXPECT_FALSE(f.model().bChangesMade);
    EXPECT_EQ(count("[Collection-Type Setup Information]", "[Label] = 'Evening' AND [Retries] = 2 AND [Time-of-Day] = '02:00 PM'"), 1);
    EXPECT_EQ(count("[Polling Queue]", "[Site ID] = 21"), 1);

    QTest::mouseClick(f.cmdClose, Qt::LeftButton);
    // The save cleared the change mark, so closing has nothing to ask.
    EXPECT_TRUE(env().prompts.isEmpty());
    EXPECT_FALSE(f.isVisible());
    EXPECT_TRUE(props.isVisible());
    EXPECT_EQ(count("[Collection-Type Edit Setup]"), 0);
}

TEST_F(PollingTypeWindow, ClosingWithChangesAsksAndAnEmptyLabelKeepsTheWindow)
{
    form->show();
    frmPollingType &f = *form;
    f.txtCollectionType->clear();
    // The typed blank counts as a change but still as an empty label: closing asks 849, Yes tries
    // to save, and the save is refused with 4744.
    QTest::keyClicks(f.txtCollectionType, " ");
    env().answer = [](const QString &p, int) {
        return int(p == T(849) ? modModelessMsgBox::vbYes : modModelessMsgBox::vbOK);
    };
    QTest::mouseClick(f.cmdClose, Qt::LeftButton);
    EXPECT_TRUE(f.isVisible());
    EXPECT_EQ(env().prompts, QStringList({T(849), T(4744)}));

    // No drops the changes: the window closes and no set-up row is written.
    env().answer = [](const QString &, int) { return int(modModelessMsgBox::vbNo); };
    EXPECT_TRUE(f.close());
    EXPECT_TRUE(props.isVisible());
    EXPECT_EQ(count("[Collection-Type Setup Information]"), 0);
}

TEST_F(PollingTypeWindow, LeavingAnEmptyLabelBoxBringsTheFocusBack)
{
    form->ShowForm(nullptr);
    frmPollingType &f = *form;
    f.activateWindow();
    // A widget has the focus only in an active window, so the focus checks below need the
    // activation first.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
    f.txtCollectionType->setFocus();
    QTRY_VERIFY(f.txtCollectionType->hasFocus());
    f.txtCollectionType->clear();
    f.cmbDataPeriod->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(env().prompts, QStringList{T(4744)});
    // Waits with the event loop running, as the focus may come back only after the prompt has been
    // handled.
    QTRY_VERIFY(f.txtCollectionType->hasFocus());

    QTest::keyClicks(f.txtCollectionType, "Morning");
    f.cmbDataPeriod->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(env().prompts.size(), 1);
    EXPECT_TRUE(f.cmbDataPeriod->hasFocus());
}
