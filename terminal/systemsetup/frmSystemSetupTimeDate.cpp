/*
 * Edits the console's date, time and display format. FillScreen loads the cells from the model and
 * the current clock, and the two format lists then steer the rest: a date format decides which
 * time formats are offered, and a time format decides whether the hour is shown in 12 or 24 hour
 * form. A format change converts the hour in place, using m_lastTimeFormat to know the form it was
 * in. BuildSaveBatch takes the clock form from the chosen list entry and stores the new format
 * code in the model.
 */
#include "frmSystemSetupTimeDate.h"
#include "Clock.h"
#include "ConsoleSetupModel.h"
#include "DateTimeRules.h"
#include "SetupContext.h"
#include "StringTable.h"
#include "SystemSetupControls.h"
#include "UpDown.h"
#include "UpDownCell.h"
#include <QComboBox>
#include <QLabel>
#include <QSignalBlocker>

namespace ssc = SystemSetupControls;

frmSystemSetupTimeDate::frmSystemSetupTimeDate(SetupContext &context)
    : SetupScreen(context, 4874, "frmSystemSetupTimeDate")
{
    lblDate = ssc::label(panel(), "lblDate", 16, 24, 130);
    lblTime = ssc::label(panel(), "lblTime", 16, 72, 130);
    lblDateFormat = ssc::label(panel(), "lblDateFormat", 16, 136, 130);
    lblTimeFormat = ssc::label(panel(), "lblTimeFormat", 16, 184, 130);
    const auto cell = [this](const char *name, int min, int max, UpDownCell::TextOf text, int x, int y) {
        auto *c = new UpDownCell(panel(), QLatin1String(name), min, max, std::move(text));
        c->setGeometry(x, y, 56, 22);
        connect(c, &UpDownCell::valueChanged, this, &frmSystemSetupTimeDate::markChanged);
        return c;
    };
    udMonth = cell("Month", 1, 12, ssc::monthText, 160, 24);
    udDay = cell("Day", 1, 31, UpDownCell::twoDigits, 248, 24);
    udYear = cell("Year", 1900, 2099, [](int v) { return QString::number(v); }, 336, 24);
    // The year stops at 1900 and 2099 instead of jumping from one end to the other.
    udYear->upDown()->setWrap(false);
    udHour = cell("Hour", 1, 12, UpDownCell::twoDigits, 160, 72);
    udMinute = cell("Minute", 0, 59, UpDownCell::twoDigits, 248, 72);
    udAMPM = cell("AMPM", 1, 2, ssc::ampmText, 336, 72);
    udMonth->label()->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // The length of February depends on the year as well, so both cells reset the day's range: 29
    // days in 2024, 28 in 2023.
    connect(udMonth, &UpDownCell::valueChanged, this, &frmSystemSetupTimeDate::SetDayRange);
    connect(udYear, &UpDownCell::valueChanged, this, &frmSystemSetupTimeDate::SetDayRange);
    ComboBXSystemDateFormat = ssc::list(panel(), "ComboBXSystemDateFormat", 160, 136, 200);
    ComboBxSystemTimeFormat = ssc::list(panel(), "ComboBxSystemTimeFormat", 160, 184, 200);
    for (QComboBox *list : {ComboBXSystemDateFormat, ComboBxSystemTimeFormat}) swallowTypedKeys(list);
    // activated is emitted only when the user picks an entry. Code that sets an index has to call
    // the handler itself, as FillScreen and dateFormatChosen do.
    connect(ComboBXSystemDateFormat, &QComboBox::activated, this, &frmSystemSetupTimeDate::dateFormatChosen);
    connect(ComboBxSystemTimeFormat, &QComboBox::activated, this, &frmSystemSetupTimeDate::timeFormatChosen);
}

bool frmSystemSetupTimeDate::LoadScreen()
{
    lblDate->setText(LoadResString(4875));
    lblTime->setText(LoadResString(4876));
    lblDateFormat->setText(LoadResString(4877));
    lblTimeFormat->setText(LoadResString(4878));
    QSignalBlocker block(ComboBXSystemDateFormat);
    ComboBXSystemDateFormat->clear();
    for (int t : DateTimeRules::dateFormatTexts()) ComboBXSystemDateFormat->addItem(LoadResString(t));
    return true;
}

// Call this before setting the hour, so that the value meets the range of its own clock form; 15
// does not fit a range of 1 to 12.
void frmSystemSetupTimeDate::showClock(bool h24)
{
    udHour->setRange(SetupClock::hourMinimum(h24), SetupClock::hourMaximum(h24));
    udAMPM->setVisible(!h24);
    udAMPM->setEnabled(!h24);
}

// The entry is compared by its text, because the list is rebuilt for each date format and a
// position alone does not tell the clock form.
bool frmSystemSetupTimeDate::twelveHourChosen() const
{
    return ComboBxSystemTimeFormat->currentText() == LoadResString(DateTimeRules::kTwelveHourText);
}

void frmSystemSetupTimeDate::SetDayRange() { udDay->setRange(1, DateTimeRules::daysInMonth(udYear->value(), udMonth->value())); }

void frmSystemSetupTimeDate::FillScreen()
{
    const DateTimeRules::Controls c = DateTimeRules::fill(m_context.model(), Clock::now());
    showClock(c.h24);
    // Year and month go in before the day, since their changes set the day's range. With February
    // still in the cells, a 31 would meet a range that ends at 28 or 29.
    udYear->setValue(c.year);
    udMonth->setValue(c.month);
    udDay->setValue(c.day);
    udHour->setValue(c.time.hour);
    if (!c.h24) udAMPM->setValue(c.time.ampm);
    udMinute->setValue(c.time.minute);
    {
        QSignalBlocker block(ComboBXSystemDateFormat);
        ComboBXSystemDateFormat->setCurrentIndex(c.datePosition);
    }
    // This rebuilds the time format list and selects its first entry, so the console's own time
    // format can be selected only afterwards.
    dateFormatChosen();
    {
        QSignalBlocker block(ComboBxSystemTimeFormat);
        ComboBxSystemTimeFormat->setCurrentIndex(c.timePosition);
    }
    timeFormatChosen();
}

void frmSystemSetupTimeDate::dateFormatChosen()
{
    {
        QSignalBlocker block(ComboBxSystemTimeFormat);
        ComboBxSystemTimeFormat->clear();
        for (int t : DateTimeRules::timeFormatTexts(ComboBXSystemDateFormat->currentIndex()))
            ComboBxSystemTimeFormat->addItem(LoadResString(t));
        ComboBxSystemTimeFormat->setCurrentIndex(0);
    }
    // The rebuilt list starts at its first entry, which may use the other clock form, so the hour
    // has to be brought in line with it.
    timeFormatChosen();
    markChanged();
}

void frmSystemSetupTimeDate::timeFormatChosen()
{
    markChanged();
    // Worked out before m_lastTimeFormat is overwritten below; it tells which form the hour cell
    // still holds.
    const bool fromTwelve = m_lastTimeFormat == LoadResString(DateTimeRules::kTwelveHourText);
    if (!bIgnore && !m_setting) {
        const SetupClock::Cells before{udHour->value(), udMinute->value(), udAMPM->value()};
        const bool toTwentyFour = !twelveHourChosen();
        m_setting = true;
        // switchClock gets both the old and the new form, so a move between two entries of the
        // same form is passed on as such. The minute is not written back, as the clock form does
        // not affect it.
        const SetupClock::Cells after = DateTimeRules::switchClock(before, toTwentyFour, fromTwelve);
        showClock(toTwentyFour);
        udHour->setValue(after.hour);
        if (!toTwentyFour) udAMPM->setValue(after.ampm);
        m_setting = false;
    }
    // Recorded even when the conversion was skipped, so the next change starts from the entry now
    // selected.
    m_lastTimeFormat = ComboBxSystemTimeFormat->currentText();
}

void frmSystemSetupTimeDate::BuildSaveBatch(QStringList &setCommands, QStringList &readBack)
{
    DateTimeRules::Controls c;
    c.year = udYear->value();
    c.month = udMonth->value();
    c.day = udDay->value();
    c.time = {udHour->value(), udMinute->value(), udAMPM->value()};
    c.h24 = !twelveHourChosen();
    ConsoleSetupModel &m = m_context.model();
    // The format code held so far goes in as well, so the model must not be overwritten before
    // this call.
    const qint16 code = DateTimeRules::formatCode(ComboBXSystemDateFormat->currentIndex(),
                                                  ComboBxSystemTimeFormat->currentIndex(), m.units.SystemDateTimeFormat);
    m.units.SystemDateTimeFormat = code;
    const QStringList batch = DateTimeRules::saveBatch(c, code);
    // Two set commands come first in the batch; the rest is read back.
    setCommands = batch.mid(0, 2);
    readBack = batch.mid(2);
}
