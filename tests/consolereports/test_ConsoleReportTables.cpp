// The report kinds, the reports of each kind and the inquiries each report queues, by console.
#include "ConsoleReportTables.h"
#include "SiteSetupRecord.h"
#include <gtest/gtest.h>

namespace {
// Fields not passed here keep ReportSite's own defaults, so a case states only the type, version
// and tank count it depends on; flags are added through with().
ReportSite site(const char *type, const char *version, int tanks = 0)
{
    ReportSite s;
    s.type = QLatin1String(type);
    s.softwareVersion = QLatin1String(version);
    s.tankCount = tanks;
    return s;
}
// The site comes in by value, so the change works on a copy and the caller's site stays as it was.
// The change is a plain function pointer, so a lambda given here must capture nothing.
ReportSite with(ReportSite s, void (*change)(ReportSite &))
{
    change(s);
    return s;
}
// Lists are compared as text, so a failed check prints both in full and order counts. The space
// after each number keeps {37, 1} ("37 1 ") apart from {371} ("371 "). An empty list gives an
// empty string.
std::string show(const QList<int> &l)
{
    std::string r;
    for (int i : l) r += std::to_string(i) + " ";
    return r;
}
std::string show(const QStringList &l) { return l.join(QLatin1String(" | ")).toStdString(); }

// Line feed comes first, then carriage return, the reverse of the usual order. The expected
// requests hold these two characters exactly so.
const QString kLfCr = QStringLiteral("\n\r");
}

// The reports offered by kind.
TEST(ConsoleReportTables, ReportsOfferedByKind)
{
    // Four flags are set together here. The type E case below sets just dpx and featureDPX, and
    // its expected list lacks 3718 and 3727.
    const ReportSite dpx1 = with(site("1", "16"), [](ReportSite &s) {
        s.dpx = s.liquid = s.featureFuelManagement = s.featureDPX = true;
    });
    // Expected lists are in the order the window offers the reports. Two tanks bring 756 into the
    // type C list, while dpx1, with no tanks, does not get it.
    const struct {
        const char *name;
        ReportSite site;
        int kind;
        QList<int> reports;
    } cases[] = {
        {"type C, tanks, version 5", site("C", "5", 2), 3702, {3714, 756, 3715, 3716, 3717, 3710, 3712}},
        {"type 1, version 16, dpx, no tanks", dpx1, 3702,
         {3714, 751, 3706, 3708, 3709, 3710, 3711, 3712, 3713, 3718, 3727, 3728}},
        {"type E with the DPX feature", with(site("E", "6"), [](ReportSite &s) { s.dpx = s.featureDPX = true; }), 3702,
         {3714, 751, 3706, 3708, 3709, 3710, 3711, 3712, 3713, 3728}},
        {"type D setup", site("D", "16", 3), 3703, {3729, 759}},
        {"type C setup", site("C", "5", 3), 3703, {3729, 759, 3739}},
        {"type 4 diagnostics with line leak", with(site("4", "1"), [](ReportSite &s) { s.lineLeak = s.vac = true; }), 3704,
         {3740, 3741, 3742, 1124, 6215}},
        {"type 1 version 1 diagnostics", with(site("1", "1"), [](ReportSite &s) { s.twoWire = true; }), 3704,
         {3740, 3751, 3752}},
        {"M1 has no regulatory report", site("3", "16"), 3705, {}},
        {"type 0 regulatory", site("0", "7"), 3705, {3763}},
    };
    // The case name is put in the trace because the checks share one line; without it a failure
    // would not tell which row it came from.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(show(ConsoleReportTables::reports(c.kind, c.site)), show(c.reports));
    }
    // At the same version 5, type C gets no regulatory kind (3705) and type 1 does.
    EXPECT_EQ(ConsoleReportTables::kinds(site("C", "5")), QList<int>({3702, 3703, 3704}));
    EXPECT_EQ(ConsoleReportTables::kinds(site("1", "5")), QList<int>({3702, 3703, 3704, 3705}));
}

// The inquiries of a report, one queue call each.
TEST(ConsoleReportTables, RequestsOfAReport)
{
    // The two sites differ in massDensity alone. With 3 the delivery history queues just I20200;
    // with 1 it queues I21500 as well.
    const ReportSite md3 = with(site("1", "16", 2), [](ReportSite &s) { s.massDensity = 3; });
    const ReportSite md1 = with(site("1", "16", 2), [](ReportSite &s) { s.massDensity = 1; });
    // Nine inquiries joined by && make one queue entry, with the line end once, after the last. At
    // version 2.5 the expected entry has seven: I37400 and I31B00 are left out.
    const QString regulatory1 = "I20700&&I30100&&I30600&&I31100&&I34100&&I34600&&I37400&&I35100&&I31B00" + kLfCr;
    const struct {
        const char *name;
        ReportSite site;
        int report;
        QStringList requests;
    } cases[] = {
        {"status of a JQX-M1", site("3", "1"), 3714, {"I11300"}},
        {"status of type 1", site("1", "1"), 3714, {"I10100"}},
        {"adjusted delivery of type 1 queues nothing", site("1", "16"), 751, {}},
        {"DPX daily rows, type 1", site("1", "16"), 3708, {"IC0100" + kLfCr}},
        {"DPX daily rows, type E above 5", site("E", "6"), 3708, {"IC0100" + kLfCr, "IC0100" + kLfCr}},
        {"DPX daily rows, type E up to 5", site("E", "5"), 3708, {"IC0100" + kLfCr}},
        {"DPX shift rows, type C", site("C", "5"), 3710, {"IC030001&&IC030002&&IC030003&&IC030004" + kLfCr}},
        {"DPX period rows, type 1", site("1", "16"), 3712, {}},
        {"regulatory at 2.5", site("1", "2.5"), 3763, {"I20700&&I30100&&I30600&&I31100&&I34100&&I34600&&I35100" + kLfCr}},
        {"regulatory at 3.5", site("1", "3.5"), 3763, {}},
        {"regulatory at 1", site("1", "1"), 3763, {regulatory1}},
        {"2-wire alarm history at 2.5", site("1", "2.5"), 3752, {"I34200"}},
        {"universal status at 2.5", site("1", "2.5"), 3723, {}},
        {"tank leak test at 1", site("1", "1"), 3717, {"I20800"}},
        {"tank leak test at 2", site("1", "2"), 3717, {"I20300"}},
        {"inventory, MD 3", md3, 756, {}},
        {"delivery history, MD 3", md3, 3715, {"I20200"}},
        {"delivery history, MD 1", md1, 3715, {"I20200", "I21500"}},
        {"system setup, type 1 version 12", site("1", "12"), 3729,
         {"I50301&&I50302&&I50303&&I50304&&I50500&&I50F00"}},
        {"QEXD results, type 1 version 13", site("1", "13"), 3725, {"I38300"}},
        {"QEXD results, type 4", site("4", "1"), 3725, {"I37300"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // The number of entries matters as well as their text: type E above version 5 must queue
        // IC0100 twice, up to version 5 once.
        EXPECT_EQ(show(ConsoleReportTables::requests(c.report, c.site)), show(c.requests));
    }
}

// The version number read from the start of the text, and the report of a pending inquiry.
TEST(ConsoleReportTables, VersionsAndPendingCodes)
{
    // Spaces are skipped even between digits, so " 1 6" reads as 16. Reading stops at the first
    // character that cannot continue the number: "1.2.3" gives 1.2. Text that does not start with
    // a number gives 0.
    const struct {
        const char *text;
        double value;
    } versions[] = {{"16", 16}, {" 1 6", 16}, {"2.5b", 2.5}, {"", 0}, {"x1", 0}, {"\t7\n", 7}, {"1.2.3", 1.2}};
    for (const auto &v : versions) EXPECT_DOUBLE_EQ(ConsoleReportTables::versionValue(QLatin1String(v.text)), v.value) << v.text;
    const struct {
        const char *code;
        int report;
    } codes[] = {{"101", 3714}, {"201", 756}, {"C03", 3710}, {"C06", 3713}, {"50F", 3729}, {"629", 759},
                 {"615", 3739}, {"902", 3740}, {"203", 0},   {"", 0}};
    for (const auto &c : codes) EXPECT_EQ(ConsoleReportTables::reportForCode(QLatin1String(c.code)), c.report) << c.code;
}

// The site record's [Smart] flag is the Vantro flag: a site with Vantro sensors gets the four
// Vantro reports; the feature bits are never read from the record.
TEST(ConsoleReportTables, TheSiteRecordsSmartFlagOffersTheVantroReports)
{
    SiteSetupRecord record;
    record.EquipmentType = QStringLiteral("1");
    record.SoftwareVersion = QStringLiteral("16");
    // The record holds a flag as a number, 0 for off and -1 for on, so from() has to turn it into
    // a bool.
    for (int smart : {0, -1}) {
        SCOPED_TRACE(smart);
        record.Smart = smart;
        const ReportSite s = ReportSite::from(record);
        EXPECT_EQ(s.vantro, smart != 0);
        EXPECT_FALSE(s.featureDPX || s.featureFuelManagement);
        const bool on = smart != 0;
        EXPECT_EQ(ConsoleReportTables::reports(3702, s).contains(6164), on);
        EXPECT_EQ(ConsoleReportTables::reports(3703, s).contains(6165), on);
        const QList<int> diagnostics = ConsoleReportTables::reports(3704, s);
        EXPECT_EQ(diagnostics.contains(6169) && diagnostics.contains(6168), on);
    }
}
