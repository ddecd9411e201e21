/*
 * Checks which command lists a site is offered and which commands a chosen label stands for, given
 * the site's type, software version, tank count and feature flags. site() builds a record,
 * OfferedLabels gives the label numbers for it, and LookupCommand turns a label's text into
 * commands joined by "&&". The table tests work from records alone; the last test adds the
 * CustomCommands table, whose names are tried after the built-in labels.
 */
#include "OmbrixFixture.h"
#include "SiteSetupRecord.h"
#include "StringTable.h"
#include "TerminalCommandLists.h"
#include <functional>

using namespace TerminalCommandLists;

namespace {
SiteSetupRecord site(const char *type, const char *version, int tanks = 0)
{
    SiteSetupRecord s;
    s.EquipmentType = QString::fromLatin1(type);
    s.SoftwareVersion = QString::fromLatin1(version);
    s.TankCount = tanks;
    // Has to follow the assignment of EquipmentType, which it works from. Flags that a test sets
    // on the returned record come after this step.
    s.deriveFromEquipmentType();
    return s;
}
}

TEST(TerminalCommandLists, OfferedLabelsFollowTypeVersionAndFeatures)
{
    struct Case {
        const char *what;
        SiteSetupRecord s;
        QList<int> labels;
    };
    SiteSetupRecord m1dpx = site("3", "1");
    m1dpx.dpx = -1;
    SiteSetupRecord sensors = site("3", "1");
    sensors.Liquid = -1;
    SiteSetupRecord full = site("0", "30", 4);
    full.dpx = full.Liquid = full.QEXD = full.TankerLoad = full.ZSLD = -1;
    full.ISD = true;
    const Case cases[] = {
        {"plain type 0 v16", site("0", "16"), {752, 3304, 761}},
        {"type 2 v1 with tanks", site("2", "1", 2), {3304, 761, 759, 756, 760, 755, 754}},
        {"M8 v0", site("4", ""), {752, 3304, 761}},
        {"M1 dpx", m1dpx, {752, 3304, 761, 751, 753, 5231}},
        {"M1 sensor: no sensor list, compliance", sensors, {752, 3304, 761, 754}},
        {"everything", full, {752, 3304, 761, 759, 756, 760, 755, 751, 753, 5231, 758, 754, 757, 5083, 6174, 6175, 6173}},
    };
    // QList equality goes element by element, so the order of the labels is checked as well as
    // their presence.
    for (const Case &c : cases)
        EXPECT_EQ(OfferedLabels(c.s), c.labels) << c.what;
}

TEST(TerminalCommandLists, LabelRules)
{
    // Takes the record by value and returns the changed copy, so a case can set a flag inline
    // without affecting another case.
    auto with = [](SiteSetupRecord s, const std::function<void(SiteSetupRecord &)> &f) {
        f(s);
        return s;
    };
    struct Case {
        SiteSetupRecord s;
        int label; // 0: "Special Commands"
        QString command;
    };
    // The version letter can matter: label 759 gains I61E00 at 25B but not at 25A, and 5083
    // changes from I39100 at 25 to I39200 at 25B. Elsewhere the number is enough, as in 761 on
    // type 0, which has I50500 at 12 and I51700 at 16. An empty command means that the label gives
    // nothing for that site.
    const Case cases[] = {
        {site("0", "16"), 761, "I50301&&I50302&&I50303&&I50304&&I51700&&I50F00&&I10200"},
        {site("0", "12"), 761, "I50301&&I50302&&I50303&&I50304&&I50500&&I50F00&&I10200"},
        {site("1", "15"), 761, "I51700&&I50F00&&I10200"},
        {site("E", "1"), 761, "I51700&&I50J0000&&IN0300"},
        {site("2", "1", 2), 760, "I20300"},
        {site("2", "0", 2), 760, ""},
        {site("2", "1"), 752, ""},
        {with(site("0", "16"), [](auto &s) { s.MassDensity = 2; }), 756, "I20100&&I23400"},
        {with(site("0", "16"), [](auto &s) { s.MassDensity = 1; }), 755, "I20200&&I21500"},
        {with(site("E", "5"), [](auto &s) { s.QEXD = -1; }), 754, "I37400"},
        {with(site("0", "12"), [](auto &s) { s.QEXD = -1; }), 754, "I38400"},
        {with(site("0", "12", 3), [](auto &s) { s.Vapor = -1; }), 754, "I20700&&I30600"},
        {with(site("0", "12"), [](auto &s) { s.Groundwater = -1; }), 758, "I31100"},
        {with(site("4", "2"), [](auto &s) { s.QEXD = -1; }), 757, "I37300&&I38300"},
        {with(site("0", "25B"), [](auto &s) { s.MassDensity = 1; }), 759,
         "I60100&&I60200&&I60300&&I60400&&I60700&&I60900&&I61200&&I62100&&I62200&&I62300&&I62800&&I62900&&I61E00"},
        {with(site("0", "25A"), [](auto &s) { s.MassDensity = 1; }), 759,
         "I60100&&I60200&&I60300&&I60400&&I60700&&I60900&&I61200&&I62100&&I62200&&I62300&&I62800&&I62900"},
        {site("0", "25B"), 5083, "I39200"},
        {site("0", "25"), 5083, "I39100"},
        {site("C", "1"), 753, QStringLiteral("IC070000&&IC070001\n\r")},
        {site("3", "1"), 753, ""},
        {site("3", "1"), 751, ""},
        {site("3", "1"), 5231, ""},
        {site("C", "1"), 5231, QStringLiteral("IC030001&&IC030002&&IC030003&&IC030004\n\r")},
        {site("E", "1"), 3728, "I22500&&IC1000&&IC2000"},
        {site("D", "1"), 0, ""},
    };
    for (const Case &c : cases) {
        const QString text = c.label ? LoadResString(c.label) : kSpecialCommands;
        EXPECT_EQ(LookupCommand(text, c.s), c.command) << c.label << " " << c.s.EquipmentType.toStdString();
    }
    // Two commands of 8 characters, the 2 of "&&" and the closing line feed and carriage return
    // make 20, so the trailing pair is part of the text.
    EXPECT_EQ(LookupCommand(LoadResString(753), site("C", "1")).size(), 20);
    const QString special = LookupCommand(kSpecialCommands, site("0", "1"));
    EXPECT_EQ(special.split(QStringLiteral("&&")).size(), 23);
    EXPECT_TRUE(special.startsWith(QLatin1String("I10100&&I61400"))) << special.toStdString();
    // Only leading digits count: the letter ends the number in 25B, and in B25 it comes first,
    // which leaves 0.
    EXPECT_EQ(VersionNumber(QStringLiteral("25B")), 25);
    EXPECT_EQ(VersionNumber(QStringLiteral("B25")), 0);
}

class TerminalCustomLookup : public OmbrixTest {};

TEST_F(TerminalCustomLookup, CustomNamesResolveAfterLabelsWithBoundNames)
{
    // The stored command starts with "&&", which the lookup drops: plain I20100 is expected below.
    ASSERT_TRUE(exec(QStringLiteral("INSERT INTO CustomCommands VALUES (1, ?, ?, 101)"),
                     {QStringLiteral("Bob's list"), QStringLiteral("&&I20100")}));
    ASSERT_TRUE(exec(QStringLiteral("INSERT INTO CustomCommands VALUES (2, ?, ?, 102)"),
                     {LoadResString(756), QStringLiteral("I90200")}));
    ASSERT_TRUE(exec(QStringLiteral("INSERT INTO CustomCommands VALUES (3, ?, NULL, 103)"), {QStringLiteral("empty")}));
    const SiteSetupRecord s = site("0", "16");
    EXPECT_EQ(LookupCommand(QStringLiteral("Bob's list"), s), QStringLiteral("I20100"));
    EXPECT_EQ(LookupCommand(LoadResString(756), s), QStringLiteral("I20100")); // the label wins
    EXPECT_EQ(LookupCommand(QStringLiteral("empty"), s), QString());
    // As a bound value this is just a name that no row has; placed in the statement's text, its
    // quotes would make the condition true for every row.
    EXPECT_EQ(LookupCommand(QStringLiteral("x' OR '1'='1"), s), QString());
}
