// The reconciliation set-up menu, the report set-up and meter map screens and the meter event
// diagnostics of a type "C" console whose simulator keeps what set commands give it.
#include "ConsoleFixtures.h"
#include "SystemSetupRoadFixture.h"
#include "UpDownCell.h"
#include "utilities.h"
#include "frmJQXM1MeterEvents.h"
#include "frmJQXM1MeterMap.h"
#include "frmSetupDPXReport.h"
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTableWidget>
#include <QTest>

namespace rb = ReplyBuilder;

namespace {
class ReconSetupRoad : public SystemSetupRoadTest {
protected:
    void SetUp() override
    {
        SystemSetupRoadTest::SetUp();
        reply("i79500", "02");
        reply("i79600", "45");
        reply("i79700", "02");
        reply("i79800", rb::single(2.5f));
        reply("i79900", rb::single(100));
        reply("i61500", "011021");
        start(QStringLiteral("C"));
    }
    // The reconciliation menu's button pressed from the site window; the screen shown.
    SetupWindow *openRecon(const QString &button)
    {
        if (!openMenus()) return nullptr;
        press(QStringLiteral("cmdRecon"));
        if (!shown() || shown()->objectName() != QLatin1String("frmMenuReconSetup")) return nullptr;
        before = int(recorded().size());
        press(button);
        return shown();
    }
    void displayReply(const QByteArray &command, const QList<QByteArray> &lines, int ask = 0)
    {
        ASSERT_TRUE(ConsoleFixtures::writeReply(fixtures.path(), command, rb::display(command, lines), ask));
    }
    // A meter map answer with these rows "position meter tank".
    void meterMap(int ask, const QList<QByteArray> &rows)
    {
        QList<QByteArray> lines{"METER MAP", "FP  M  TANK", "----------"};
        for (const QByteArray &r : rows) lines << "3 1 " + r;
        lines << "";
        displayReply("I7B100", lines, ask);
    }
    QStringList grid(frmJQXM1MeterMap *w)
    {
        QStringList rows;
        for (int r = 0; r < frmJQXM1MeterMap::kRows; ++r) {
            QStringList cells;
            for (int c = 0; c < 3; ++c) cells << (w->grdMeterMap->item(r, c) ? w->grdMeterMap->item(r, c)->text() : QString());
            if (cells.join(QString()).isEmpty()) continue;
            rows << cells.join(' ');
        }
        return rows;
    }
};
}

// The five values read, shown, edited and saved, and shown again as the console read them back;
// a threshold that is no number is named by its label and nothing is sent.
TEST_F(ReconSetupRoad, ReportSetupRoundTripsItsFiveValues)
{
    auto *w = qobject_cast<frmSetupDPXReport *>(openRecon(QStringLiteral("cmdReports")));
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(recordedFrom(before), QStringList({"i79500", "i79600", "i79700", "i79800", "i79900"}));
    EXPECT_EQ(w->cmbPeriod->currentIndex(), 1);
    EXPECT_TRUE(w->udNumOfDays->label()->isVisible());
    EXPECT_EQ(w->udNumOfDays->value(), 31); // 45 from the console
    EXPECT_TRUE(w->chkbxThresholdAlarm->isChecked());
    EXPECT_EQ(w->txtAlarmThreshold->text(), QStringLiteral("2.5"));
    EXPECT_EQ(w->txtAlarmOffset->text(), QStringLiteral("100"));

    w->txtAlarmThreshold->clear();
    QTest::keyClicks(w->txtAlarmThreshold, QStringLiteral("x4y"));
    EXPECT_EQ(w->txtAlarmThreshold->text(), QStringLiteral("4")); // letters dropped
    w->txtAlarmThreshold->setText(QStringLiteral("-"));
    int from = int(recorded().size());
    press(QStringLiteral("cmdSave"));
    EXPECT_EQ(env().prompts.last(), w->lblAlarmThreshold->text() + StringTable::text(4997));
    EXPECT_EQ(recordedFrom(from), QStringList());
    EXPECT_EQ(shown(), w);

    w->txtAlarmThreshold->setText(QStringLiteral("3"));
    w->txtAlarmOffset->setText(QStringLiteral("50.5"));
    w->udNumOfDays->press(-1); // 31 wraps to 30
    from = int(recorded().size());
    press(QStringLiteral("cmdSave"));
    const QStringList sent = recordedFrom(from);
    EXPECT_EQ(sent.mid(0, 5), QStringList({"s7950002", "s7960030", "s7970002", "s79800" + utilities::SingleToHex(3),
                                           "s79900" + utilities::SingleToHex(50.5f)}));
    EXPECT_EQ(sent.mid(5), QStringList({"i79500", "i79600", "i79700", "i79800", "i79900"}));
    ASSERT_EQ(shown(), w);
    EXPECT_EQ(w->udNumOfDays->value(), 30);
    EXPECT_EQ(w->txtAlarmOffset->text(), QStringLiteral("50.5"));

    // Monthly without the alarm: no threshold or offset goes out, and the days hide.
    w->cmbPeriod->setCurrentIndex(0);
    emit w->cmbPeriod->activated(0);
    w->chkbxThresholdAlarm->click();
    EXPECT_FALSE(w->udNumOfDays->label()->isVisible());
    EXPECT_FALSE(w->txtAlarmThreshold->isVisible());
    from = int(recorded().size());
    press(QStringLiteral("cmdSave"));
    EXPECT_EQ(recordedFrom(from).mid(0, 3), QStringList({"s7950001", "s7960030", "s7970001"}));
    EXPECT_EQ(w->cmbPeriod->currentIndex(), 0);
    EXPECT_FALSE(w->chkbxThresholdAlarm->isChecked());
}

// The meter map read from the display answer is shown, edited, saved one row a command, cleared
// and read back; the editors drop the keys they do not take.
TEST_F(ReconSetupRoad, MeterMapShownEditedSavedAndCleared)
{
    meterMap(1, {"1 1 2", "1 2 X", "2 0 1"});
    meterMap(2, {"1 1 2", "1 2 X", "2 0 3", "4 5 1"});
    meterMap(3, {"1 1 0", "1 2 0", "2 0 0", "4 5 0"});
    auto *w = qobject_cast<frmJQXM1MeterMap *>(openRecon(QStringLiteral("cmdMeterMap")));
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(recordedFrom(before), QStringList({"i61500", "I7B100"}));
    EXPECT_EQ(grid(w), QStringList({"1 1 2", "1 2 99", "2 0 1"}));
    QStringList tanks;
    for (int i = 0; i < w->cboTank->count(); ++i) tanks << w->cboTank->itemText(i);
    EXPECT_EQ(tanks.first(), QStringLiteral("0"));
    EXPECT_EQ(tanks.last(), QStringLiteral("99"));

    // Row 3, tank: pick "1" then "3"... the list holds what i61500 enabled; edit row 4 by keys.
    w->moveTo(2, 2);
    const int three = w->cboTank->findText(QStringLiteral("99"));
    w->cboTank->setCurrentIndex(three);
    emit w->cboTank->activated(three);
    w->moveTo(3, 0);
    QTest::keyClicks(w->txtMeterMapInput, QStringLiteral("4a"));
    EXPECT_EQ(w->txtMeterMapInput->text(), QStringLiteral("4"));
    QTest::keyClick(w->txtMeterMapInput, Qt::Key_Right);
    EXPECT_EQ(w->currentCol(), 1);
    QTest::keyClicks(w->txtMeterMapInput, QStringLiteral("5"));
    QTest::keyClick(w->txtMeterMapInput, Qt::Key_Right);
    EXPECT_EQ(w->currentCol(), 2);
    w->cboTank->setCurrentIndex(w->cboTank->findText(QStringLiteral("0")));
    w->moveTo(4, 0); // the row below stays incomplete
    QTest::keyClicks(w->txtMeterMapInput, QStringLiteral("7"));
    int from = int(recorded().size());
    press(QStringLiteral("cmdSave"));
    EXPECT_EQ(recordedFrom(from), QStringList({"S7B100 3 1 1 1 2", "S7B100 3 1 1 2 99", "S7B100 3 1 2 0 99",
                                               "S7B100 3 1 4 5 0", "I7B100"}));
    ASSERT_EQ(shown(), w);
    EXPECT_EQ(grid(w), QStringList({"1 1 2", "1 2 99", "2 0 3", "4 5 1"}));

    from = int(recorded().size());
    press(QStringLiteral("cmdClear"));
    EXPECT_EQ(recordedFrom(from), QStringList({"S7B100 3 1 1 1 0", "S7B100 3 1 1 2 0", "S7B100 3 1 2 0 0",
                                               "S7B100 3 1 4 5 0", "I7B100"}));
    EXPECT_EQ(grid(w), QStringList()); // tank 0 is no entry
}

// The six columns of the five newest events; a line of fewer than ten pieces keeps its "0"s.
TEST_F(ReconSetupRoad, MeterEventsFillTheirSixColumns)
{
    displayReply("I@A200",
                 {"METER EVENTS", "", "TIME STATUS FP METER", "----",
                  "10:01 OPEN 1 2 x y 7 12.5 a b", "10:02 CLOSE 3  4 x y 8 20.0 a", "short line",
                  "10:04 OPEN 5 6 x y 9 30.0 a b"});
    if (!openMenus()) FAIL();
    before = int(recorded().size());
    press(QStringLiteral("cmdReconDiags"));
    auto *w = qobject_cast<frmJQXM1MeterEvents *>(shown());
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(recordedFrom(before), QStringList({"I@A200"}));
    auto row = [w](int i) {
        return QStringList{w->lblTime[i]->text(),  w->lblStatus[i]->text(),    w->lblFuelPos[i]->text(),
                           w->lblMeter[i]->text(), w->lblDispenser[i]->text(), w->lblVolume[i]->text()};
    };
    EXPECT_EQ(row(1), QStringList({"10:04", "OPEN", "5", "6", "9", "30.0"}));
    EXPECT_EQ(row(2), QStringList({"0", "0", "0", "0", "0", "0"}));
    EXPECT_EQ(row(3), QStringList({"10:02", "CLOSE", "3", "4", "8", "20.0"}));
    EXPECT_EQ(row(4), QStringList({"10:01", "OPEN", "1", "2", "7", "12.5"}));
    EXPECT_EQ(row(5), QStringList({"0", "0", "0", "0", "0", "0"}));
    EXPECT_EQ(w->lblTime[0]->text(), StringTable::text(4876));
}

// Values wider than their boxes are shown whole and written back unchanged: saving a change of
// the days alone sends the console's threshold and offset as they came.
TEST_F(ReconSetupRoad, ReportSetupKeepsValuesWiderThanTheBoxes)
{
    reply("i79800", rb::single(12.5f));
    reply("i79900", rb::single(1234.567f));
    auto *w = qobject_cast<frmSetupDPXReport *>(openRecon(QStringLiteral("cmdReports")));
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->txtAlarmThreshold->text(), QStringLiteral("12.5"));
    EXPECT_EQ(w->txtAlarmOffset->text(), QStringLiteral("1234.567"));
    EXPECT_FALSE(w->bChangesMade);
    w->udNumOfDays->press(-1);
    const int from = int(recorded().size());
    press(QStringLiteral("cmdSave"));
    const QStringList sent = recordedFrom(from);
    EXPECT_EQ(sent.mid(0, 5), QStringList({"s7950002", "s7960030", "s7970002", "s79800" + utilities::SingleToHex(12.5f),
                                           "s79900" + utilities::SingleToHex(1234.567f)}));
    ASSERT_EQ(shown(), w);
    EXPECT_EQ(w->txtAlarmThreshold->text(), QStringLiteral("12.5"));
    EXPECT_EQ(w->txtAlarmOffset->text(), QStringLiteral("1234.567"));
    // What the operator types is held to the boxes' widths.
    w->txtAlarmThreshold->clear();
    QTest::keyClicks(w->txtAlarmThreshold, QStringLiteral("12345"));
    EXPECT_LE(w->txtAlarmThreshold->text().size(), 4);
}

// The arrow keys of the cell editors move the current cell as the grid's own keys do: the editor
// always stands over the grid's current cell and what it held lands in the cell it left.
TEST_F(ReconSetupRoad, MeterMapArrowKeysMoveTheEditorWithTheCell)
{
    meterMap(1, {"1 1 2", "1 2 X", "2 0 1"});
    auto *w = qobject_cast<frmJQXM1MeterMap *>(openRecon(QStringLiteral("cmdMeterMap")));
    ASSERT_NE(w, nullptr);
    auto at = [w] { return std::pair{w->currentRow(), w->currentCol()}; };
    auto gridAt = [w] { return std::pair{w->grdMeterMap->currentRow(), w->grdMeterMap->currentColumn()}; };
    w->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    w->moveTo(1, 0);
    ASSERT_TRUE(w->txtMeterMapInput->isVisible());
    EXPECT_EQ(w->txtMeterMapInput->text(), QStringLiteral("1"));
    const struct {
        Qt::Key key;
        std::pair<int, int> cell;
    } steps[] = {
        {Qt::Key_Up, {0, 0}},    {Qt::Key_Up, {0, 0}},    // row 2 up to row 1; not above it
        {Qt::Key_Left, {0, 0}},  {Qt::Key_End, {0, 0}},   // no column left of the first
        {Qt::Key_Right, {0, 1}},                          // the caret was at the end of "1"
        {Qt::Key_Right, {0, 1}}, {Qt::Key_Right, {0, 2}}, // entered with the caret at the start
        {Qt::Key_Right, {0, 2}}, {Qt::Key_Down, {0, 2}},  // the tank list: its own keys
        {Qt::Key_Left, {0, 1}},  {Qt::Key_Down, {1, 1}},  {Qt::Key_Down, {2, 1}},
    };
    for (const auto &s : steps) {
        SCOPED_TRACE(QTest::toString(s.key));
        QWidget *editor = w->currentCol() == 2 ? static_cast<QWidget *>(w->cboTank) : w->txtMeterMapInput;
        ASSERT_EQ(QApplication::focusWidget(), editor);
        QTest::keyClick(editor, s.key);
        EXPECT_EQ(at(), s.cell);
        EXPECT_EQ(gridAt(), s.cell);
        QWidget *now = w->currentCol() == 2 ? static_cast<QWidget *>(w->cboTank) : w->txtMeterMapInput;
        EXPECT_TRUE(now->isVisible());
        const QRect cell = w->grdMeterMap->visualRect(w->grdMeterMap->model()->index(s.cell.first, s.cell.second));
        EXPECT_EQ(now->geometry().topLeft(), cell.topLeft());
    }
    // The grid's own keys enter cells as well: the editor follows.
    w->grdMeterMap->setFocus();
    QTest::keyClick(w->grdMeterMap, Qt::Key_Right);
    EXPECT_EQ(at(), std::pair(2, 2));
    EXPECT_EQ(gridAt(), std::pair(2, 2));
    EXPECT_TRUE(w->cboTank->isVisible());
    EXPECT_FALSE(w->txtMeterMapInput->isVisible());
    EXPECT_EQ(QApplication::focusWidget(), w->cboTank);
    QTest::keyClick(w->cboTank, Qt::Key_Left);
    // Row 3, meter, entered with the caret at the start: Delete takes the "0", a typed 7 stays in
    // the cell when the key leaves it.
    QTest::keyClick(w->txtMeterMapInput, Qt::Key_Delete);
    EXPECT_EQ(w->txtMeterMapInput->text(), QString());
    QTest::keyClicks(w->txtMeterMapInput, QStringLiteral("7"));
    QTest::keyClick(w->txtMeterMapInput, Qt::Key_Up);
    EXPECT_EQ(w->grdMeterMap->item(2, 1)->text(), QStringLiteral("7"));
    EXPECT_TRUE(w->bChangesMade);
}
