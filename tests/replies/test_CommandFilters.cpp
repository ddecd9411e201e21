/*
 * Checks the functions that drop commands from a list joined by "&&", and the test for alarm
 * report codes. A table drives the single filters: each row pairs a function with an input and the
 * list it must return. The site filter is then run on one list that holds a code for each single
 * filter, which shows the filters a console type brings in.
 */
#include "OmbrixFixture.h"
#include "CommandFilters.h"

namespace {

class CommandFilters : public OmbrixTest {
protected:
    CommandFilters() { openDatabase = false; }
};

TEST_F(CommandFilters, DropOnlyTheirCodes)
{
    // The filter is a plain function pointer, so a filter that gains a parameter, even one with a
    // default, no longer fits the table.
    struct Case {
        QString (*filter)(const QString &);
        const char *in;
        const char *out;
    };
    const std::vector<Case> cases = {
        {General::FilterCommands20B, "i20100&&i20B00&&i20200", "i20100&&i20200"},
        {General::FilterCommands20B, "i20B00", ""},
        {General::FilterCommands20B, "S20B00", ""},          // only characters 2 to 4 count
        {General::FilterCommands20B, "i20100", "i20100"},
        {General::FilterCommands20B, "i20", "i20"},          // too short to hold a code
        {General::FilterCommands20B, "i20100&&", "i20100&&"}, // the empty last command stays
        {General::FilterCommands20B, "i20B00&&++&&100", "++&&100"},
        {General::FilterCommands20B, "", ""},
        {General::FilterCommands20B, "i20b00", "i20b00"},    // case-sensitive
        {General::FilterCommands74B, "i74B00&&i74C00&&i72100&&i72200&&i72900&&i72A00&&iB3500&&i31500&&i34B00&&iB3800", ""},
        {General::FilterCommands74B, "i72A00&&i20100", "i20100"},
        {General::FilterCommands306, "i30600&&i30700&&i31500&&i31600&&i72100&&i72200&&i72900&&i72A00&&i72B00&&i72C00&&iB0600&&iB3400&&iB3500&&iB3600&&iB3800&&iB3900&&i30100", "i30100"},
        {General::FilterCommands392, "i39100&&i39200", "i39100"},
        {General::FilterCommands798, "i79800&&i79900&&i51C00&&iC0500&&iC0700&&iC0100", "iC0100"},
        {General::FilterCommands751, "i75100&&i75200&&i75700&&i76000&&i7A200&&i7A400&&i7A100", "i7A100"},
    };
    for (const Case &c : cases) EXPECT_EQ(c.filter(QString::fromLatin1(c.in)), QString::fromLatin1(c.out)) << c.in;
}

// The list has one code per filter plus i20100, which must survive. Type 2 loses only i30600. Type
// 4 with no features loses everything but i30600 and i20100. Type E with all three features loses
// only i39200. Type 1 gets the list back unchanged, even with the features off.
TEST_F(CommandFilters, SiteFiltersByConsoleTypeAndFeatures)
{
    const QString all = "i20B00&&i39200&&i79800&&i74B00&&i75100&&i30600&&i20100";
    EXPECT_EQ(General::FilterCommandsForSite(all, "2", false, false, false), "i20B00&&i39200&&i79800&&i74B00&&i75100&&i20100");
    EXPECT_EQ(General::FilterCommandsForSite(all, "4", false, false, false), "i30600&&i20100");
    EXPECT_EQ(General::FilterCommandsForSite(all, "E", true, true, true), "i20B00&&i79800&&i74B00&&i75100&&i30600&&i20100");
    EXPECT_EQ(General::FilterCommandsForSite(all, "1", false, false, false), all);
}

TEST_F(CommandFilters, AlarmReportReplies)
{
    EXPECT_TRUE(General::IsAlarmReportCommand(QByteArray("\x01i11300051231")));
    EXPECT_TRUE(General::IsAlarmReportCommand(QStringLiteral("xxi101")));
    EXPECT_FALSE(General::IsAlarmReportCommand(QByteArray("\x01\rI11300")));
    EXPECT_FALSE(General::IsAlarmReportCommand(QStringLiteral("i114")));
}

}
