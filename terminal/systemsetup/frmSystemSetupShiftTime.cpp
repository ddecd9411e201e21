/*
 * Edits the start times of four shifts and, on a reconciliation console, the day close time. Each
 * row has hour, minute and AM/PM cells, and row kDay holds the day close in place of a shift's
 * check box. LoadScreen fits the cells to the clock format and console type, FillScreen shows the
 * model's times, and BuildSaveBatch collects the cells for ShiftTimesRules. switchRow and showTime
 * do the work on a single row for both clicks and fills.
 */
#include "frmSystemSetupShiftTime.h"
#include "ConsoleSetupModel.h"
#include "SetupContext.h"
#include "ShiftTimesRules.h"
#include "StringTable.h"
#include "SystemSetupControls.h"
#include "UpDownCell.h"
#include <QCheckBox>
#include <QLabel>

namespace ssc = SystemSetupControls;

frmSystemSetupShiftTime::frmSystemSetupShiftTime(SetupContext &context)
    : SetupScreen(context, 4902, "frmSystemSetupShiftTime")
{
    for (int row = 0; row <= kDay; ++row) {
        const int y = 16 + 48 * row;
        const QString n = row == kDay ? QStringLiteral("Day") : QString::number(row + 1);
        if (row == kDay) {
            Label4 = ssc::label(panel(), "Label4", 16, y, 150);
            Label4->setText(QStringLiteral("Day Close Time"));
        } else {
            chkbxShift[row] = ssc::checkBox(panel(), QByteArray("chkbxShift" + QByteArray::number(row + 1)).constData(), 16, y, 150);
            connect(chkbxShift[row], &QCheckBox::clicked, this, [this, row] { chkbxShift_Click(row); });
        }
        // The ranges start as those of a 12-hour clock; LoadScreen sets the hour range that the
        // model's clock format needs.
        udHour[row] = new UpDownCell(panel(), QStringLiteral("Hour") + n, 1, 12);
        udMin[row] = new UpDownCell(panel(), QStringLiteral("Min") + n, 0, 59);
        udAMPM[row] = new UpDownCell(panel(), QStringLiteral("AMPM") + n, 1, 2, ssc::ampmText);
        udHour[row]->setGeometry(184, y, 40, 22);
        udMin[row]->setGeometry(248, y, 40, 22);
        udAMPM[row]->setGeometry(312, y, 40, 22);
        for (UpDownCell *cell : {udHour[row], udMin[row], udAMPM[row]})
            connect(cell, &UpDownCell::valueChanged, this, &frmSystemSetupShiftTime::markChanged);
    }
    chkbxShift[0]->setChecked(true);
    udHour[0]->setValue(12);
    // switchRow reads the clock format, so the context's model must already be available when the
    // screen is constructed.
    for (int row = 1; row <= kDay; ++row) switchRow(row, false);
}

bool frmSystemSetupShiftTime::h24() const { return m_context.model().units.bTime24Hour; }
bool frmSystemSetupShiftTime::reconciliation() const { return m_context.bConsoleTypeC(); }

bool frmSystemSetupShiftTime::LoadScreen()
{
    for (int row = 0; row < 4; ++row) chkbxShift[row]->setText(LoadResString(4903 + row));
    // This shows or hides all three day cells, AM/PM included, so it must come before the loop,
    // which hides the AM/PM cell again on a 24-hour clock.
    ShowDayCloseControls(reconciliation());
    for (int row = 0; row <= kDay; ++row) {
        udHour[row]->setRange(SetupClock::hourMinimum(h24()), SetupClock::hourMaximum(h24()));
        const bool ampm = !h24() && (row != kDay || reconciliation());
        udAMPM[row]->setVisible(ampm);
        udAMPM[row]->setEnabled(ampm);
    }
    return true;
}

void frmSystemSetupShiftTime::ShowDayCloseControls(bool show)
{
    Label4->setVisible(show);
    for (UpDownCell *cell : {udHour[kDay], udMin[kDay], udAMPM[kDay]}) cell->setVisible(show);
}

void frmSystemSetupShiftTime::switchRow(int row, bool on)
{
    udHour[row]->setEnabled(on);
    udMin[row]->setEnabled(on);
    if (!h24()) udAMPM[row]->setEnabled(on);
    if (on) {
        // A row that is switched on starts at midnight, so a stored time has to be shown after
        // this call, as FillScreen does.
        showTime(row, ShiftTimesRules::midnight(h24()));
        return;
    }
    udHour[row]->clear();
    udMin[row]->clear();
    if (!h24()) udAMPM[row]->clear();
}

void frmSystemSetupShiftTime::showTime(int row, const SetupClock::Cells &time)
{
    udMin[row]->setValue(time.minute);
    if (!h24()) udAMPM[row]->setValue(time.ampm);
    udHour[row]->setValue(time.hour);
}

SetupClock::Cells frmSystemSetupShiftTime::timeOf(int row) const
{
    // The order is that of Cells: hour, minute, AM/PM. On a 24-hour clock the AM/PM value is
    // passed on too, but hour24 ignores it.
    return {udHour[row]->value(), udMin[row]->value(), udAMPM[row]->value()};
}

void frmSystemSetupShiftTime::chkbxShift_Click(int row)
{
    switchRow(row, chkbxShift[row]->isChecked());
    markChanged();
}

void frmSystemSetupShiftTime::FillScreen()
{
    const ShiftTimesRules::Controls c = ShiftTimesRules::fill(m_context.model(), reconciliation());
    for (int row = 0; row < 4; ++row) {
        chkbxShift[row]->setChecked(c.shifts[row].on);
        switchRow(row, c.shifts[row].on);
        if (c.shifts[row].on) showTime(row, c.shifts[row].time);
    }
    if (reconciliation()) {
        // The day row has no check box and was switched off in the constructor, so it is enabled
        // here before its time is shown.
        switchRow(kDay, true);
        showTime(kDay, c.dayClose);
    }
}

void frmSystemSetupShiftTime::BuildSaveBatch(QStringList &setCommands, QStringList &readBack)
{
    ShiftTimesRules::Controls c;
    // The cells of a shift that is off were cleared, but saveBatch does not use their time.
    for (int row = 0; row < 4; ++row) c.shifts[row] = {chkbxShift[row]->isChecked(), timeOf(row)};
    // Read on every console; saveBatch leaves it out when there is no reconciliation.
    c.dayClose = timeOf(kDay);
    ShiftTimesRules::storeSwitches(c, m_context.model());
    const QStringList batch = ShiftTimesRules::saveBatch(c, h24(), reconciliation());
    // The split counts from the end because the five inquiries are fixed while the set commands
    // vary: four for the shifts, or five with the day close. A batch of ten thus splits into 5 and
    // 5, and one of nine into 4 and 5.
    setCommands = batch.mid(0, batch.size() - 5);
    readBack = batch.mid(batch.size() - 5);
}
