/*
 * Checks the rules that decide which reports a user is offered and which period they cover, on
 * plain values without a database or window. Most tests walk a table of cases and name the failing
 * one in the message. The small helpers turn short literals into site rows and period controls,
 * and turn offered types into the text numbers the tables expect. The tests share no changing
 * state, so they can run in any order.
 */
#include "ReportList.h"
#include "ReportPeriod.h"
#include "ReportTypes.h"
#include "StringTable.h"
#include <gtest/gtest.h>

namespace {
using ReportList::SiteRow;
// Stands for a column that is NULL in the database, which is a different input from a stored 0.
const QVariant kNull;
SiteRow row(const char *type, QVariant md = kNull, QVariant vac = kNull, QVariant zsld = kNull, QVariant dpx = kNull)
{
    return SiteRow{QString::fromLatin1(type), md, vac, zsld, dpx};
}
// Takes the path of the list itself: rows to flags, flags to types, types to text numbers. The
// lists are compared in order, so a right set of reports in a wrong order fails too.
QList<int> texts(const QList<SiteRow> &rows)
{
    QList<int> out;
    for (int type : ReportList::offeredTypes(ReportList::flagsOf(rows)))
        out << ReportTypes::listText(type);
    return out;
}
// Takes the year first for easy reading and puts the values into the struct's own order of month,
// day and year.
PeriodControls at(int y, int mo, int d, int h, int mi, int ampm) { return PeriodControls{mo, d, y, h, mi, ampm}; }
}

TEST(ReportList, OffersTheTypesOfTheConsolesInScope)
{
    // An empty scope still offers five reports. The order of the rows matters: the M8 with MD 1
    // offers 6184, 6183 and 6182 when alone, but none of the three when an M5 row comes before it.
    const struct {
        const char *what;
        QList<SiteRow> rows;
        QList<int> texts;
    } cases[] = {
        {"JQX-M1", {row("3", 0, 0, 0, -1)}, {752, 754, 755, 756, 759, 760, 761, 3716}},
        {"JQX-M5 with DPX, Vac and MD 2", {row("1", 2, -1, 0, -1)},
         {751, 752, 753, 754, 755, 756, 757, 758, 759, 760, 5083, 761, 3716, 6215, 6173}},
        {"JQX-M8 with MD 1", {row("4", 1)}, {752, 754, 755, 6184, 756, 6183, 757, 758, 759, 6182, 760, 761, 3716}},
        {"JQX-M2", {row("B")}, {752, 755, 756, 758, 759, 761}},
        {"QV with DPX", {row("6", kNull, kNull, kNull, -1)}, {752, 753, 755, 756, 760, 761}},
        {"Varrow with DPX", {row("5", kNull, kNull, kNull, -1)}, {752, 755, 756, 759, 760, 761}},
        {"JQX-M1N", {row("C")}, {752, 5231, 754, 755, 756, 759, 760, 761, 3716}},
        {"no row", {}, {752, 755, 756, 760, 761}},
        {"M2 and M1 group", {row("B"), row("3")}, {752, 754, 755, 756, 758, 759, 761, 3716}},
        {"M2, M1 and M5 group", {row("B"), row("3"), row("1")},
         {752, 754, 755, 756, 758, 759, 760, 5083, 761, 3716, 6173}},
        // A site of the Other class fixes MD for the rows after it.
        {"M5 before M8 with MD 1", {row("1"), row("4", 1)}, {752, 754, 755, 756, 757, 758, 759, 760, 5083, 761, 3716, 6173}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(texts(c.rows), c.texts) << c.what;
}

TEST(ReportPeriod, ChecksTheEndAgainstTheStartFieldByField)
{
    using C = ReportPeriod::Check;
    // An end in an earlier year or month is Refused; one that is earlier only by day, half of the
    // day, hour or minute is RefusedWithNotice. The hour 12 counts as 0 within its half, so 12:59
    // PM comes before 1:00 PM.
    const struct {
        PeriodControls start, end;
        C expected;
    } cases[] = {
        {at(2026, 3, 9, 5, 0, 1), at(2026, 3, 9, 5, 0, 1), C::Accepted},           // equal to the minute
        {at(2026, 3, 9, 5, 0, 1), at(2026, 3, 9, 12, 30, 1), C::RefusedWithNotice}, // 12:30 AM is before 5 AM
        {at(2026, 3, 9, 12, 30, 1), at(2026, 3, 9, 5, 0, 1), C::Accepted},
        {at(2025, 12, 31, 11, 0, 2), at(2026, 1, 1, 1, 0, 1), C::Accepted},         // the year decides first
        {at(2026, 3, 9, 1, 0, 1), at(2025, 3, 9, 1, 0, 1), C::Refused},
        {at(2026, 3, 9, 1, 0, 1), at(2026, 2, 28, 1, 0, 1), C::Refused},
        {at(2026, 3, 9, 1, 0, 1), at(2026, 3, 8, 1, 0, 1), C::RefusedWithNotice},
        {at(2026, 3, 9, 1, 0, 2), at(2026, 3, 9, 11, 0, 1), C::RefusedWithNotice},
        {at(2026, 3, 9, 1, 30, 2), at(2026, 3, 9, 1, 29, 2), C::RefusedWithNotice},
        {at(2026, 3, 9, 12, 59, 2), at(2026, 3, 9, 1, 0, 2), C::Accepted},          // 12 PM is the first hour of the afternoon
    };
    for (const auto &c : cases)
        EXPECT_EQ(ReportPeriod::check(c.start, c.end), c.expected)
            << c.start.hour << ":" << c.start.minute << " " << c.end.hour << ":" << c.end.minute;
}

TEST(ReportPeriod, HoursMomentsDaysAndLabels)
{
    // Half 1 is AM and 2 is PM: 12 AM becomes 0 and 12 PM stays 12, while 1 PM becomes 13. The
    // spelled-out first tuple gives the other braces their type.
    for (auto [hour, ampm, h24] : {std::tuple{12, 1, 0}, {1, 1, 1}, {11, 1, 11}, {12, 2, 12}, {1, 2, 13}, {11, 2, 23}})
        EXPECT_EQ(ReportPeriod::hour24(hour, ampm), h24) << hour << " " << ampm;
    EXPECT_EQ(ReportPeriod::moment(at(2026, 3, 9, 12, 5, 2)), QDateTime(QDate(2026, 3, 9), QTime(12, 5)));
    EXPECT_EQ(ReportPeriod::moment(at(2026, 3, 9, 12, 5, 1)), QDateTime(QDate(2026, 3, 9), QTime(0, 5)));

    // 2100 has 28 days in February because a century is a leap year only when 400 divides it, as
    // it does 2000.
    for (auto [month, year, days] : {std::tuple{2, 2024, 29}, {2, 2100, 28}, {2, 2000, 29}, {4, 2026, 30}, {12, 2026, 31}})
        EXPECT_EQ(ReportPeriod::daysInMonth(month, year), days) << month << "/" << year;
    // 31 April doesn't exist, so the day drops to the last one of the month and doesn't run over
    // into May.
    EXPECT_EQ(ReportPeriod::clamped(at(2026, 4, 31, 1, 0, 1)).day, 30);

    const PeriodLabels l = ReportPeriod::labels(at(2026, 3, 9, 5, 7, 2));
    // Day, year and hour carry a leading blank, while the minute is filled up to two digits.
    EXPECT_EQ(l, (PeriodLabels{LoadResString(1066), " 9", " 2026", " 5", "07", LoadResString(1013)}));
}

TEST(ReportPeriod, DefaultIsTheLastDayToTheMinute)
{
    // The date below is 1 March, so going back one day must cross into February, which ends on the
    // 28th in 2026. Half past midnight must show as 12 AM, and 17:45 as 5 PM.
    const struct {
        QTime now;
        int hour, ampm;
    } cases[] = {{QTime(0, 30), 12, 1}, {QTime(12, 5), 12, 2}, {QTime(17, 45), 5, 2}, {QTime(9, 1), 9, 1}};
    for (const auto &c : cases) {
        PeriodControls start, end;
        ReportPeriod::defaultPeriod(QDateTime(QDate(2026, 3, 1), c.now), start, end);
        EXPECT_EQ(start, (PeriodControls{2, 28, 2026, c.hour, c.now.minute(), c.ampm})) << c.now.toString().toStdString();
        EXPECT_EQ(end, (PeriodControls{3, 1, 2026, c.hour, c.now.minute(), c.ampm}));
    }
}

TEST(ReportTypes, DatabasesTemplatesAndSuffixes)
{
    // The two bases are spelled differently, so neither name can be derived from the other.
    EXPECT_EQ(ReportTypes::info(5)->dbBase, "Inventr");
    EXPECT_EQ(ReportTypes::info(5)->templateBase, "Inventor");
    EXPECT_EQ(ReportTypes::info(18)->dbBase, ReportTypes::info(2)->dbBase);
    // An unknown type gives a null pointer, which callers must check before they use the entry.
    EXPECT_EQ(ReportTypes::info(3), nullptr);
    EXPECT_EQ(ReportTypes::info(11), nullptr);
    // These are language codes, not report types: 11 has a suffix here although it is no type
    // above. Codes without templates of their own give an empty suffix.
    for (auto [code, suffix] : {std::pair{12, "-t"}, {10, "-g"}, {11, "-r"}, {3, ""}, {0, ""}})
        EXPECT_EQ(ReportTypes::languageSuffix(code), QString::fromLatin1(suffix)) << code;
    // Every list text maps back to its type, and the texts are told apart.
    QSet<QString> seen;
    for (int type : ReportTypes::allTypes()) {
        EXPECT_EQ(ReportTypes::typeOfListText(ReportTypes::listText(type)), type);
        EXPECT_TRUE(StringTable::contains(ReportTypes::listText(type))) << type;
        seen.insert(LoadResString(ReportTypes::listText(type)));
    }
    // Two types with the same wording would fall together in the set and make it smaller, even
    // when their text numbers differ.
    EXPECT_EQ(seen.size(), ReportTypes::allTypes().size());
}
