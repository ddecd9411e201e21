/*
 * Edits leak test schedules in working copies, one per tank, and puts them into the model only
 * when a save batch is built. FillScreen takes the copies from the model, showTank puts the
 * selected one into the controls, and the control signals come back through edit, which changes
 * the copy and marks it. Saving depends on two bit masks: needed gives the values a method
 * requires and m_known the values that are really there. bIgnore must be set while code fills the
 * schedule controls, or that filling would count as the user's edit.
 */
#include "frmSetupTankTest.h"
#include "Clock.h"
#include "LoadJQXInfo.h"
#include "ConsoleSetupModel.h"
#include "SetupContext.h"
#include "StringTable.h"
#include "SystemSetupControls.h"
#include "TankValuesScreen.h"
#include "TankTestRules.h"
#include "UpDownCell.h"
#include <QCheckBox>
#include <QComboBox>
#include <QDateTime>
#include <QLabel>
#include <tuple>

namespace ssc = SystemSetupControls;
using TankTestRules::widest;

namespace {
QString plain(int v) { return QString::number(v); }

// The year cell: the years the console's two digits stand for (89 to 99 in the 1900s).
constexpr int kFirstYear = 1989, kLastYear = 2088;
}

frmSetupTankTest::frmSetupTankTest(SetupContext &context) : SetupScreen(context, 5030, "frmSetupTankTest")
{
    QWidget *p = panel();
    const auto caption = [p](const char *name, const QString &text, int x, int y, int w) {
        QLabel *l = ssc::label(p, name, x, y, w);
        l->setText(text);
        return l;
    };
    // Each cell takes every value its field of the console's reply can carry; it edits that field.
    using Field = qint16 TankTestScheduleEntry::*;
    const auto cell = [this, p](const char *name, int minimum, int maximum, UpDownCell::TextOf text, int x, int y,
                                int w, Field field, unsigned known) {
        auto *c = new UpDownCell(p, QLatin1String(name), minimum, maximum, std::move(text));
        c->setGeometry(x, y, w, 22);
        // field and known are copied because the connection outlives this constructor. The inner
        // lambda may capture by reference, since edit calls it before returning.
        connect(c, &UpDownCell::valueChanged, this, [this, field, known](int v) {
            edit(known, [&](TankTestScheduleEntry &e) { e.*field = qint16(v); });
        });
        return c;
    };
    using E = TankTestScheduleEntry;
    const UpDownCell::TextOf two = UpDownCell::twoDigits;
    caption("lblTank", LoadResString(4996), 8, 8, 160);
    cboTank = ssc::list(p, "cboTank", 176, 8, 120);
    lblQuickMode = caption("lblQuickMode", QStringLiteral("QUICK MODE"), 8, 40, 160);
    lblQuickModeValue = ssc::label(p, "lblQuickModeValue", 176, 40, 60);
    lblQuickModeValue->setFrameStyle(QFrame::Box | QFrame::Plain);
    lblTestDuration = caption("lblTestDuration", QStringLiteral("TEST DURATION"), 8, 70, 160);
    udTestDuration = cell("TestDuration", 0, widest(2), plain, 176, 70, 32, &E::TestDuration, Duration);
    lblTestRate = caption("lblTestRate", QStringLiteral("TEST RATE"), 8, 100, 160);
    cmbTestRate = ssc::list(p, "cmbTestRate", 176, 100, 120);
    // The position in the list is the stored rate: LARGER is 0 and SMALLER is 1. Reordering the
    // entries would change what is sent.
    cmbTestRate->addItems({QStringLiteral("LARGER"), QStringLiteral("SMALLER")});
    lblDialMethod = caption("lblDialMethod", QStringLiteral("TEST SCHEDULE"), 8, 130, 160);
    cmbDialMethod = ssc::list(p, "cmbDialMethod", 176, 130, 120);
    // The position is the method number that fieldsOf expects, so ON A DATE must stay at 1 and
    // DAILY at 5.
    cmbDialMethod->addItems({QStringLiteral("NONE"), QStringLiteral("ON A DATE"), QStringLiteral("YEARLY"),
                             QStringLiteral("MONTHLY"), QStringLiteral("WEEKLY"), QStringLiteral("DAILY")});
    lblDate = ssc::label(p, "lblDate", 8, 160, 160);
    // The range covers exactly one hundred years, so each two-digit year that setCommand writes
    // stands for one year: 1989 gives 89 and 2088 gives 88.
    udYear = cell("Year", kFirstYear, kLastYear, plain, 176, 160, 40, &E::Year, Year);
    udMonth = cell("Month", 0, widest(2), two, 240, 160, 28, &E::Month, Month);
    udDay = cell("Day", 0, widest(2), two, 292, 160, 28, &E::Day, Day);
    lblWeek = caption("lblWeek", QStringLiteral("WEEK"), 8, 190, 160);
    udWeek = cell("Week", 0, widest(1), plain, 176, 190, 28, &E::Week, Week);
    lblDayOfWeek = caption("lblDayOfWeek", QStringLiteral("DAY"), 232, 190, 40);
    udDayOfWeek = cell("DayOfWeek", 0, widest(1), plain, 292, 190, 28, &E::DayOfWeek, DayOfWeek);
    chkbxTestTime = ssc::checkBox(p, "chkbxTestTime", 8, 220, 160);
    chkbxTestTime->setText(QStringLiteral("TEST TIME"));
    udHour = cell("Hour", 0, widest(2), two, 176, 220, 28, &E::Hour, Hour);
    udMinute = cell("Minute", 0, widest(2), two, 224, 220, 28, &E::Minute, Minute);

    swallowTypedKeys(cmbTestRate);
    swallowTypedKeys(cmbDialMethod);
    connect(cboTank, &QComboBox::currentIndexChanged, this, &frmSetupTankTest::showTank);
    connect(cmbTestRate, &QComboBox::currentIndexChanged, this, [this](int i) {
        // An index of -1 means that no entry is selected; it is skipped so that it does not
        // replace the stored rate.
        if (i >= 0) edit(Rate, [i](TankTestScheduleEntry &e) { e.TestRate = qint16(i); });
    });
    connect(cmbDialMethod, &QComboBox::currentIndexChanged, this, &frmSetupTankTest::methodPicked);
    // A click on a list is an edit of the tank, even one that picks the entry already chosen.
    connect(cmbTestRate, &QComboBox::activated, this, [this] { edit(Rate, [](TankTestScheduleEntry &) {}); });
    // currentIndexChanged stays silent when the same entry is picked again, so methodPicked does
    // not run then, and only the known bit and the edited mark are set.
    connect(cmbDialMethod, &QComboBox::activated, this, [this] { edit(Method, [](TankTestScheduleEntry &) {}); });
    connect(chkbxTestTime, &QCheckBox::stateChanged, this, [this](int state) {
        if (bIgnore || state == Qt::PartiallyChecked) return;
        const bool on = state == Qt::Checked;
        // A box left in tristate mode could be clicked back to undecided.
        chkbxTestTime->setTristate(false); // decided now
        edit(TestTime, [on](TankTestScheduleEntry &e) { e.TestScheduled = on ? -1 : 0; });
        showFields();
    });
}

int frmSetupTankTest::currentTank() const { return cboTank->currentIndex() < 0 ? 0 : cboTank->currentData().toInt(); }

bool frmSetupTankTest::LoadScreen() { return TankValuesScreen::FillTankSelector(cboTank, kLastTank, true); }

// Starts all tanks afresh: the working copies are replaced by the model's schedules and the edited
// marks are dropped, so edits not yet in the model are lost here.
void frmSetupTankTest::FillScreen()
{
    const auto &schedules = m_context.model().tankSetup.TankTestSchedule;
    for (int t = 1; t <= kLastTank; ++t) {
        m_entries[size_t(t)] = schedules[size_t(t)];
        // The batch just run (the menu's read, or the read-back of a save) tells which were answered.
        const QString read = TankTestRules::readCommand(t);
        // A tank whose read was not in the batch keeps its earlier state. After a save that read
        // back only tank 2, tank 5 still counts as answered or not according to the last batch
        // that asked for it.
        if (LoadJQXInfo::Batch().contains(read)) m_answered[size_t(t)] = !LoadJQXInfo::UnansweredReads().contains(read);
        m_known[size_t(t)] = m_answered[size_t(t)] ? AllKnown : 0;
    }
    m_edited.fill(false);
    showTank();
}

// A monthly schedule (method 3) without a test time needs 1 + 2 + 4 + 64 + 128 + 256 = 455. With a
// test time, hour and minute add 512 + 1024, which makes 1991.
unsigned frmSetupTankTest::needed(const TankTestScheduleEntry &e)
{
    const TankTestRules::Fields f = TankTestRules::fieldsOf(e.DialMethod);
    unsigned n = Duration | Rate | Method;
    if (f.date) n |= Year | Month | Day;
    if (f.month) n |= Month;
    if (f.week) n |= Week;
    if (f.dayOfWeek) n |= DayOfWeek;
    if (f.time) n |= TestTime | (e.TestScheduled != 0 ? Hour | Minute : 0);
    return n;
}

QList<int> frmSetupTankTest::tanksToSave() const
{
    QList<int> tanks;
    for (int t = 1; t <= kLastTank; ++t) {
        // One incomplete edited tank holds back the save of all the others. A daily schedule
        // without a test time needs 263; if only duration and method are known (5), 258 remains,
        // the bits of rate and test time, and the result is empty.
        if (!m_edited[size_t(t)]) continue;
        // A value it would write that the console did not send and the user did not enter.
        if ((needed(m_entries[size_t(t)]) & ~m_known[size_t(t)]) != 0) return {};
        tanks << t;
    }
    const int shown = currentTank();
    // With no edits, the shown tank is offered for saving, but only if the console answered for
    // it; otherwise its default values would be written.
    if (tanks.isEmpty() && shown != 0 && m_answered[size_t(shown)]) tanks << shown;
    return tanks;
}

void frmSetupTankTest::updateSaveButton()
{
    if (cmdSave) cmdSave->setEnabled(!tanksToSave().isEmpty());
}

void frmSetupTankTest::showTank()
{
    const int t = currentTank();
    if (t == 0) return;
    // The old value is restored at the end instead of false, so a caller that was already ignoring
    // signals is not cut short.
    const bool wasIgnoring = bIgnore;
    bIgnore = true;
    const TankTestScheduleEntry &e = m_entries[size_t(t)];
    lblQuickModeValue->setText(m_context.model().tankSetup.TankQuickMode[size_t(t)] == 1 ? QStringLiteral("ON")
                                                                                        : QStringLiteral("OFF"));
    // A rate or method the lists do not hold shows no entry and is written back as it came. A value
    // the console did not send and the user did not enter shows nothing.
    const unsigned known = m_known[size_t(t)];
    cmbTestRate->setCurrentIndex((known & Rate) && e.TestRate >= 0 && e.TestRate <= 1 ? e.TestRate : -1);
    cmbDialMethod->setCurrentIndex((known & Method) && e.DialMethod >= 0 && e.DialMethod <= 5 ? e.DialMethod : -1);
    const std::pair<UpDownCell *, int> cells[] = {{udTestDuration, Duration}, {udYear, Year}, {udMonth, Month}, {udDay, Day},
                                                  {udWeek, Week}, {udDayOfWeek, DayOfWeek}, {udHour, Hour}, {udMinute, Minute}};
    udTestDuration->setValue(e.TestDuration);
    udYear->setValue(e.Year);
    udMonth->setValue(e.Month);
    udDay->setValue(e.Day);
    udWeek->setValue(e.Week);
    udDayOfWeek->setValue(e.DayOfWeek);
    udHour->setValue(e.Hour);
    udMinute->setValue(e.Minute);
    // The clearing has to follow the setValue calls, which would otherwise put the copy's number
    // back into a cell that should look empty.
    for (const auto &[c, bit] : cells)
        if (!(known & unsigned(bit))) c->clear();
    chkbxTestTime->setTristate(!(known & TestTime));
    chkbxTestTime->setCheckState(!(known & TestTime) ? Qt::PartiallyChecked : e.TestScheduled != 0 ? Qt::Checked : Qt::Unchecked);
    showFields();
    bIgnore = wasIgnoring;
    updateSaveButton();
}

// Visibility follows the stored method, not the list's selection, so a method the list does not
// hold still decides what is shown. Method 4 shows the day of the week and the test time box;
// method 0 hides all of these fields. Callers make sure that a tank is selected, as index 0
// belongs to no tank.
void frmSetupTankTest::showFields()
{
    const int t = currentTank();
    const TankTestScheduleEntry &e = m_entries[size_t(t)];
    const TankTestRules::Fields f = TankTestRules::fieldsOf(e.DialMethod);
    lblDate->setText(f.date ? QStringLiteral("DATE") : QStringLiteral("MONTH"));
    lblDate->setVisible(f.date || f.month);
    udYear->setVisible(f.date);
    udMonth->setVisible(f.date || f.month);
    udDay->setVisible(f.date);
    lblWeek->setVisible(f.week);
    udWeek->setVisible(f.week);
    lblDayOfWeek->setVisible(f.dayOfWeek);
    udDayOfWeek->setVisible(f.dayOfWeek);
    chkbxTestTime->setVisible(f.time);
    udHour->setVisible(f.time && e.TestScheduled != 0);
    udMinute->setVisible(f.time && e.TestScheduled != 0);
}

// Does nothing while bIgnore is set or no tank is selected. The change and its known bits must be
// in place before updateSaveButton, which works out from them whether saving is possible.
void frmSetupTankTest::edit(unsigned entered, const std::function<void(TankTestScheduleEntry &)> &change)
{
    const int t = currentTank();
    if (bIgnore || t == 0) return;
    change(m_entries[size_t(t)]);
    m_known[size_t(t)] |= entered;
    m_edited[size_t(t)] = true;
    markChanged();
    updateSaveButton();
}

void frmSetupTankTest::methodPicked(int method)
{
    const int t = currentTank();
    if (bIgnore || t == 0 || method < 0) return;
    TankTestScheduleEntry &e = m_entries[size_t(t)];
    // Goes first, so that the Method bit is set and the copy already holds the new method when
    // showFields reads it.
    edit(Method, [method](TankTestScheduleEntry &entry) { entry.DialMethod = qint16(method); });
    // A test on a date starts from today's date when the console held none, as it reads one; while
    // the date is not known its cells stay empty and their arrows start from today.
    const unsigned known = m_known[size_t(t)];
    if (method == 1 && e.Year == 0 && e.Month == 0 && e.Day == 0) {
        const QDate today = Clock::today();
        // These values go straight into the copy without setting known bits. An answered tank has
        // those bits already and can be saved with today's date; for an unanswered one the user
        // must still enter year, month and day.
        e.Year = qint16(today.year());
        e.Month = qint16(today.month());
        e.Day = qint16(today.day());
        const bool wasIgnoring = bIgnore;
        // Without this, setValue could reach edit through valueChanged and mark the date as
        // entered by the user.
        bIgnore = true;
        for (const auto &[c, v, bit] : {std::tuple{udYear, e.Year, Year}, std::tuple{udMonth, e.Month, Month}, std::tuple{udDay, e.Day, Day}}) {
            c->setValue(v);
            if (!(known & unsigned(bit))) c->clear();
        }
        bIgnore = wasIgnoring;
    } else if (method == 1) {
        e.Year = qint16(udYear->value()); // the year as the cell shows it
    }
    showFields();
}

// Puts each schedule into the model and adds its set and read commands in the same tank order. The
// edited marks stay set here; FillScreen clears them.
void frmSetupTankTest::BuildSaveBatch(QStringList &setCommands, QStringList &readBack)
{
    auto &schedules = m_context.model().tankSetup.TankTestSchedule;
    for (int t : tanksToSave()) {
        TankTestScheduleEntry entry = m_entries[size_t(t)];
        // The running state is not edited on this screen, so the model's present value is kept
        // instead of the one copied when the screen was filled.
        entry.TestRunning = schedules[size_t(t)].TestRunning;
        schedules[size_t(t)] = entry;
        setCommands << TankTestRules::setCommand(t, entry);
        readBack << TankTestRules::readCommand(t);
    }
}
