#include "frmSetupTankTest.h"
#include "Clock.h"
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
    auto *lblTank = ssc::label(p, "lblTank", 8, 8, 160);
    lblTank->setText(LoadResString(4996));
    cboTank = ssc::list(p, "cboTank", 176, 8, 120);
    lblQuickMode = ssc::label(p, "lblQuickMode", 8, 40, 160);
    lblQuickMode->setText(QStringLiteral("QUICK MODE"));
    lblQuickModeValue = ssc::label(p, "lblQuickModeValue", 176, 40, 60);
    lblQuickModeValue->setFrameStyle(QFrame::Box | QFrame::Plain);
    lblTestDuration = ssc::label(p, "lblTestDuration", 8, 70, 160);
    lblTestDuration->setText(QStringLiteral("TEST DURATION"));
    // Each cell takes every value its field of the console's reply can carry.
    udTestDuration = new UpDownCell(p, QStringLiteral("TestDuration"), 0, widest(2), plain);
    udTestDuration->setGeometry(176, 70, 32, 22);
    lblTestRate = ssc::label(p, "lblTestRate", 8, 100, 160);
    lblTestRate->setText(QStringLiteral("TEST RATE"));
    cmbTestRate = ssc::list(p, "cmbTestRate", 176, 100, 120);
    cmbTestRate->addItems({QStringLiteral("LARGER"), QStringLiteral("SMALLER")});
    lblDialMethod = ssc::label(p, "lblDialMethod", 8, 130, 160);
    lblDialMethod->setText(QStringLiteral("TEST SCHEDULE"));
    cmbDialMethod = ssc::list(p, "cmbDialMethod", 176, 130, 120);
    cmbDialMethod->addItems({QStringLiteral("NONE"), QStringLiteral("ON A DATE"), QStringLiteral("YEARLY"),
                             QStringLiteral("MONTHLY"), QStringLiteral("WEEKLY"), QStringLiteral("DAILY")});
    lblDate = ssc::label(p, "lblDate", 8, 160, 160);
    udYear = new UpDownCell(p, QStringLiteral("Year"), kFirstYear, kLastYear, plain);
    udYear->setGeometry(176, 160, 40, 22);
    udMonth = new UpDownCell(p, QStringLiteral("Month"), 0, widest(2));
    udMonth->setGeometry(240, 160, 28, 22);
    udDay = new UpDownCell(p, QStringLiteral("Day"), 0, widest(2));
    udDay->setGeometry(292, 160, 28, 22);
    lblWeek = ssc::label(p, "lblWeek", 8, 190, 160);
    lblWeek->setText(QStringLiteral("WEEK"));
    udWeek = new UpDownCell(p, QStringLiteral("Week"), 0, widest(1), plain);
    udWeek->setGeometry(176, 190, 28, 22);
    lblDayOfWeek = ssc::label(p, "lblDayOfWeek", 232, 190, 40);
    lblDayOfWeek->setText(QStringLiteral("DAY"));
    udDayOfWeek = new UpDownCell(p, QStringLiteral("DayOfWeek"), 0, widest(1), plain);
    udDayOfWeek->setGeometry(292, 190, 28, 22);
    chkbxTestTime = ssc::checkBox(p, "chkbxTestTime", 8, 220, 160);
    chkbxTestTime->setText(QStringLiteral("TEST TIME"));
    udHour = new UpDownCell(p, QStringLiteral("Hour"), 0, widest(2));
    udHour->setGeometry(176, 220, 28, 22);
    udMinute = new UpDownCell(p, QStringLiteral("Minute"), 0, widest(2));
    udMinute->setGeometry(224, 220, 28, 22);

    swallowTypedKeys(cmbTestRate);
    swallowTypedKeys(cmbDialMethod);
    connect(cboTank, &QComboBox::currentIndexChanged, this, &frmSetupTankTest::showTank);
    const auto cell = [this](UpDownCell *c, qint16 TankTestScheduleEntry::*field) {
        connect(c, &UpDownCell::valueChanged, this, [this, field](int v) {
            edit([&](TankTestScheduleEntry &e) { e.*field = qint16(v); });
        });
    };
    cell(udTestDuration, &TankTestScheduleEntry::TestDuration);
    cell(udYear, &TankTestScheduleEntry::Year);
    cell(udMonth, &TankTestScheduleEntry::Month);
    cell(udDay, &TankTestScheduleEntry::Day);
    cell(udWeek, &TankTestScheduleEntry::Week);
    cell(udDayOfWeek, &TankTestScheduleEntry::DayOfWeek);
    cell(udHour, &TankTestScheduleEntry::Hour);
    cell(udMinute, &TankTestScheduleEntry::Minute);
    connect(cmbTestRate, &QComboBox::currentIndexChanged, this, [this](int i) {
        if (i >= 0) edit([i](TankTestScheduleEntry &e) { e.TestRate = qint16(i); });
    });
    connect(cmbDialMethod, &QComboBox::currentIndexChanged, this, &frmSetupTankTest::methodPicked);
    connect(chkbxTestTime, &QCheckBox::toggled, this, [this](bool on) {
        edit([on](TankTestScheduleEntry &e) { e.TestScheduled = on ? -1 : 0; });
        showFields();
    });
}

int frmSetupTankTest::currentTank() const { return cboTank->currentIndex() < 0 ? 0 : cboTank->currentData().toInt(); }

bool frmSetupTankTest::LoadScreen() { return TankValuesScreen::FillTankSelector(cboTank, kLastTank, true); }

void frmSetupTankTest::FillScreen()
{
    const auto &schedules = m_context.model().tankSetup.TankTestSchedule;
    for (int t = 1; t <= kLastTank; ++t) m_entries[size_t(t)] = schedules[size_t(t)];
    m_edited.fill(false);
    showTank();
}

void frmSetupTankTest::showTank()
{
    const int t = currentTank();
    if (t == 0) return;
    const bool wasIgnoring = bIgnore;
    bIgnore = true;
    const TankTestScheduleEntry &e = m_entries[size_t(t)];
    lblQuickModeValue->setText(m_context.model().tankSetup.TankQuickMode[size_t(t)] == 1 ? QStringLiteral("ON")
                                                                                        : QStringLiteral("OFF"));
    udTestDuration->setValue(e.TestDuration);
    // A rate or method the lists do not hold shows no entry and is written back as it came.
    cmbTestRate->setCurrentIndex(e.TestRate >= 0 && e.TestRate <= 1 ? e.TestRate : -1);
    cmbDialMethod->setCurrentIndex(e.DialMethod >= 0 && e.DialMethod <= 5 ? e.DialMethod : -1);
    udYear->setValue(e.Year);
    udMonth->setValue(e.Month);
    udDay->setValue(e.Day);
    udWeek->setValue(e.Week);
    udDayOfWeek->setValue(e.DayOfWeek);
    chkbxTestTime->setChecked(e.TestScheduled != 0);
    udHour->setValue(e.Hour);
    udMinute->setValue(e.Minute);
    showFields();
    bIgnore = wasIgnoring;
}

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

void frmSetupTankTest::edit(const std::function<void(TankTestScheduleEntry &)> &change)
{
    const int t = currentTank();
    if (bIgnore || t == 0) return;
    change(m_entries[size_t(t)]);
    m_edited[size_t(t)] = true;
    markChanged();
}

void frmSetupTankTest::methodPicked(int method)
{
    const int t = currentTank();
    if (bIgnore || t == 0 || method < 0) return;
    TankTestScheduleEntry &e = m_entries[size_t(t)];
    edit([method](TankTestScheduleEntry &entry) { entry.DialMethod = qint16(method); });
    // A test on a date starts from today's date when the console held none, as it reads one.
    if (method == 1 && e.Year == 0 && e.Month == 0 && e.Day == 0) {
        const QDate today = Clock::today();
        e.Year = qint16(today.year());
        e.Month = qint16(today.month());
        e.Day = qint16(today.day());
        const bool wasIgnoring = bIgnore;
        bIgnore = true;
        udYear->setValue(e.Year);
        udMonth->setValue(e.Month);
        udDay->setValue(e.Day);
        bIgnore = wasIgnoring;
    } else if (method == 1) {
        e.Year = qint16(udYear->value()); // the year as the cell shows it
    }
    showFields();
}

void frmSetupTankTest::BuildSaveBatch(QStringList &setCommands, QStringList &readBack)
{
    auto &schedules = m_context.model().tankSetup.TankTestSchedule;
    QList<int> tanks;
    for (int t = 1; t <= kLastTank; ++t)
        if (m_edited[size_t(t)]) tanks << t;
    if (tanks.isEmpty() && currentTank() != 0) tanks << currentTank();
    for (int t : tanks) {
        TankTestScheduleEntry entry = m_entries[size_t(t)];
        entry.TestRunning = schedules[size_t(t)].TestRunning;
        schedules[size_t(t)] = entry;
        setCommands << TankTestRules::setCommand(t, entry);
        readBack << TankTestRules::readCommand(t);
    }
}
