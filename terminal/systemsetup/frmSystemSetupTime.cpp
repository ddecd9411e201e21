/*
 * Edits the console's daylight saving rule: a switch, plus a month, week, weekday and time for the
 * start and for the end. Both ends go through the same code, which receives their cells bundled as
 * EndCells. LoadScreen fits the hour cells to the console's clock, after which FillScreen shows
 * the model's rule or blank cells. A click on the switch brings in the default rule or blanks the
 * cells, and BuildSaveBatch reads the cells back. DaylightRules does the conversions between
 * model, cell values and commands.
 */
#include "frmSystemSetupTime.h"
#include "ConsoleSetupModel.h"
#include "SetupContext.h"
#include "StringTable.h"
#include "SystemSetupControls.h"
#include "UpDownCell.h"
#include <QCheckBox>
#include <QLabel>

namespace ssc = SystemSetupControls;

namespace {
// A week outside 1 to 6 gives an empty text, without a string lookup.
QString weekText(int v) { return v >= 1 && v <= 6 ? ssc::nthText(4920, v) : QString(); }
QString weekdayText(int v) { return v >= 1 && v <= 7 ? ssc::nthText(4913, v) : QString(); }
}

frmSystemSetupTime::frmSystemSetupTime(SetupContext &context) : SetupScreen(context, 4907, "frmSystemSetupTime")
{
    chkbxDayLightSavings = ssc::checkBox(panel(), "chkbxDayLightSavings", 16, 12, 320);
    // Qt emits clicked for user action but not for setChecked, so FillScreen can set the box
    // without the default rule replacing the console's values.
    connect(chkbxDayLightSavings, &QCheckBox::clicked, this, &frmSystemSetupTime::chkbxDayLightSavings_Click);
    const auto row = [this](const char *caption, const char *name, int y) {
        QLabel *l = ssc::label(panel(), name, 16, y, 120);
        l->setText(QLatin1String(caption));
        return l;
    };
    lblStartDate = row("START DATE", "lblStartDate", 56);
    lblStartTime = row("START TIME", "lblStartTime", 104);
    lblEndDate = row("END DATE", "lblEndDate", 152);
    lblEndTime = row("END TIME", "lblEndTime", 200);
    const auto cell = [this](const QString &name, int min, int max, UpDownCell::TextOf text, int x, int y) {
        auto *c = new UpDownCell(panel(), name, min, max, std::move(text));
        c->setGeometry(x, y, 64, 22);
        connect(c, &UpDownCell::valueChanged, this, &frmSystemSetupTime::markChanged);
        return c;
    };
    udStartDateMonth = cell("StartDateMonth", 1, 12, ssc::monthText, 144, 56);
    udStartDateWeek = cell("StartDateWeek", 1, 6, weekText, 240, 56);
    udStartDateDay = cell("StartDateDay", 1, 7, weekdayText, 336, 56);
    // The range 1 to 12 holds only until LoadScreen sets the one that fits the console's 12 or 24
    // hour clock.
    udStartHour = cell("StartHour", 1, 12, UpDownCell::twoDigits, 144, 104);
    udStartMinute = cell("StartMinute", 0, 59, UpDownCell::twoDigits, 240, 104);
    udStartAMPM = cell("StartAMPM", 1, 2, ssc::ampmText, 336, 104);
    udEndDateMonth = cell("EndDateMonth", 1, 12, ssc::monthText, 144, 152);
    udEndDateWeek = cell("EndDateWeek", 1, 6, weekText, 240, 152);
    udEndDateDay = cell("EndDateDay", 1, 7, weekdayText, 336, 152);
    udEndHour = cell("EndHour", 1, 12, UpDownCell::twoDigits, 144, 200);
    udEndMinute = cell("EndMinute", 0, 59, UpDownCell::twoDigits, 240, 200);
    udEndAMPM = cell("EndAMPM", 1, 2, ssc::ampmText, 336, 200);
}

frmSystemSetupTime::EndCells frmSystemSetupTime::start() const
{
    // The order must match the members of EndCells. All six have the same type, so a swapped pair
    // would still compile and show values in the wrong cells.
    return {udStartDateMonth, udStartDateWeek, udStartDateDay, udStartHour, udStartMinute, udStartAMPM};
}

frmSystemSetupTime::EndCells frmSystemSetupTime::end() const
{
    return {udEndDateMonth, udEndDateWeek, udEndDateDay, udEndHour, udEndMinute, udEndAMPM};
}

bool frmSystemSetupTime::h24() const { return m_context.model().units.bTime24Hour; }

bool frmSystemSetupTime::LoadScreen()
{
    ConsoleSetupModel &m = m_context.model();
    // With daylight saving off, the model goes through setDefaultRule before FillScreen reads it.
    if (m.jqxm1.DaylightSavingEnabled == 0) DaylightRules::setDefaultRule(m);
    chkbxDayLightSavings->setText(LoadResString(4908));
    lblStartDate->setText(LoadResString(4909));
    lblStartTime->setText(LoadResString(4910));
    lblEndDate->setText(LoadResString(4911));
    lblEndTime->setText(LoadResString(4912));
    for (const EndCells &e : {start(), end()}) {
        e.hour->setRange(SetupClock::hourMinimum(h24()), SetupClock::hourMaximum(h24()));
        e.ampm->setVisible(!h24());
        e.ampm->setEnabled(!h24());
    }
    return true;
}

// The AM/PM cells are left alone on a 24 hour clock, because LoadScreen has hidden and disabled
// them and this must not enable them again.
void frmSystemSetupTime::EnableDaylightControls(bool on)
{
    for (const EndCells &e : {end(), start()}) {
        for (UpDownCell *c : {e.day, e.month, e.week, e.hour, e.minute}) c->setEnabled(on);
        if (!h24()) e.ampm->setEnabled(on);
    }
}

// The rule on screen is lost here: switching off and on again brings the default rule, not the
// values shown before.
void frmSystemSetupTime::clearLabels()
{
    for (const EndCells &e : {end(), start()})
        for (UpDownCell *c : {e.day, e.month, e.week, e.hour, e.minute, e.ampm}) c->clear();
}

void frmSystemSetupTime::show(const EndCells &cells, const DaylightRules::End &v)
{
    cells.day->setValue(v.day);
    cells.month->setValue(v.month);
    cells.week->setValue(v.week);
    cells.hour->setValue(v.time.hour);
    if (!h24()) cells.ampm->setValue(v.time.ampm);
    cells.minute->setValue(v.time.minute);
}

// Filled by position: month, week, day, then hour, minute and AM/PM. The AM/PM value is read even
// on a 24 hour clock, so the receiver needs h24() to know whether it counts.
DaylightRules::End frmSystemSetupTime::read(const EndCells &c) const
{
    return {c.month->value(), c.week->value(), c.day->value(), {c.hour->value(), c.minute->value(), c.ampm->value()}};
}

void frmSystemSetupTime::FillScreen()
{
    const DaylightRules::Controls c = DaylightRules::fill(m_context.model());
    chkbxDayLightSavings->setChecked(c.on);
    EnableDaylightControls(c.on);
    if (c.on) {
        show(end(), c.end);
        show(start(), c.start);
    } else {
        clearLabels();
    }
}

void frmSystemSetupTime::chkbxDayLightSavings_Click()
{
    const bool on = chkbxDayLightSavings->isChecked();
    EnableDaylightControls(on);
    if (on) {
        show(end(), DaylightRules::defaultCells(DaylightRules::defaultEnd(), h24()));
        show(start(), DaylightRules::defaultCells(DaylightRules::defaultStart(), h24()));
    } else {
        clearLabels();
    }
    markChanged();
}

void frmSystemSetupTime::BuildSaveBatch(QStringList &setCommands, QStringList &readBack)
{
    DaylightRules::Controls c;
    c.on = chkbxDayLightSavings->isChecked();
    c.start = read(start());
    c.end = read(end());
    const QStringList batch = DaylightRules::saveBatch(c, h24());
    // The last three strings are the read-backs and everything before them is a set command, so a
    // batch of 7 would split into 4 and 3. Counting from the end lets the number of set commands
    // vary.
    setCommands = batch.mid(0, batch.size() - 3);
    readBack = batch.mid(batch.size() - 3);
}
