/*
 * Decides which console reports a site is offered and which request strings each one sends, all
 * from one table of rows. Terms wraps a ReportSite with its parsed version and the tests on its
 * type, and a row holds two functions of Terms, one for the offer and one for the requests. Ids
 * lead from kinds to reports and on to requests, which does not repeat the offer test.
 * reportForText and reportForCode go the other way, from a caption or a code to a report id, with
 * 0 for no match.
 */
#include "ConsoleReportTables.h"
#include "SiteSetupRecord.h"
#include "StringTable.h"
#include <QHash>
#include <functional>

// Any non-zero number in the record becomes a true flag. The version stays text here; Terms turns
// it into a number.
ReportSite ReportSite::from(const SiteSetupRecord &s)
{
    ReportSite r;
    r.type = s.EquipmentType;
    r.softwareVersion = s.SoftwareVersion;
    r.tankCount = s.TankCount;
    r.massDensity = s.MassDensity;
    r.dpx = s.dpx != 0;
    r.lineLeak = s.LineLeak != 0;
    r.liquid = s.Liquid != 0;
    r.vapor = s.Vapor != 0;
    r.groundwater = s.Groundwater != 0;
    r.twoWire = s.TwoWire != 0;
    r.threeWire = s.ThreeWire != 0;
    r.universal = s.Universal != 0;
    r.vantro = s.Smart != 0; // [Smart]: the site has Vantro sensors
    r.vac = s.Vac != 0;
    r.gexd = s.GEXD != 0;
    r.qexd = s.QEXD != 0;
    r.wqexd = s.WQEXD != 0;
    r.zsld = s.ZSLD != 0;
    r.zorv = s.Zorv != 0;
    return r;
}

namespace ConsoleReportTables {
namespace {
// Unscoped values, so they convert to the plain int ids that kinds returns and reports compares
// with.
enum Kind { Operations = 3702, Setup = 3703, Diagnostics = 3704, Regulatory = 3705 };

// The terms of the tables, for one site.
struct Terms {
    // Keeps a reference to the site, so the ReportSite has to outlive the Terms. The version is
    // parsed once here, not in each test.
    explicit Terms(const ReportSite &s) : s(s), V(versionValue(s.softwareVersion)) {}
    const ReportSite &s;
    double V;
    // The argument is a set of one-letter types, not a name: is("D3") holds for type D and for
    // type 3. An empty type or one of several letters matches nothing, so such a site is neither
    // M1 nor E4 and is judged by version and flags.
    bool is(const char *types) const { return s.type.size() == 1 && QByteArray(types).contains(s.type.at(0).toLatin1()); }
    bool M1() const { return is("3DC"); }
    bool E4() const { return is("E4"); }
    bool tanks() const { return s.tankCount > 0; }
    // With the dpx flag set, types E and 4 pass at any version, D and 3 never pass, and the others
    // need a version above 5; exactly 5 is not enough.
    bool dpxRule() const { return s.dpx && (E4() || (!is("D3") && V > 5)); }
};

using Offer = std::function<bool(const Terms &)>;
using Requests = std::function<QStringList(const Terms &)>;
// The offer decides whether reports lists the row. The requests may still come out empty for an
// offered row, as for report 751, which sends a string only for types E and 4.
struct Row {
    int kind;
    int report;
    Offer offered;
    Requests requests;
};

QString lfcr(const QString &s) { return s + QLatin1String("\n\r"); }
// The lambda keeps the pointer, not a copy of the text, so the command has to be a literal or
// another string that lasts as long as the table. The same holds for when and dpx.
Requests one(const char *command) { return [command](const Terms &) { return QStringList{QLatin1String(command)}; }; }
Requests when(std::function<bool(const Terms &)> c, const char *command)
{
    // A failed condition gives an empty list, not a list with an empty string in it.
    return [c, command](const Terms &t) { return c(t) ? QStringList{QLatin1String(command)} : QStringList{}; };
}
// A DPX report: the "V above 5" string, then the E4 string, both with LF CR.
Requests dpx(const char *v5, const char *e4)
{
    // The two tests are independent. Type E at version 6 gets both strings, the v5 one first; at
    // version 5 it gets the e4 string alone. Any other type at version 5 or below gets an empty
    // list.
    return [v5, e4](const Terms &t) {
        QStringList r;
        if (t.V > 5) r << lfcr(QLatin1String(v5));
        if (t.E4()) r << lfcr(QLatin1String(e4));
        return r;
    };
}
Offer always = [](const Terms &) { return true; };
Offer tanks = [](const Terms &t) { return t.tanks(); };
// The flag is passed as a pointer to a member, so one function covers the rows that depend on a
// single site flag. Types 3, D and C fail even with the flag set.
Offer notM1(bool ReportSite::*flag)
{
    return [flag](const Terms &t) { return !t.M1() && t.s.*flag; };
}
// Type C is kept out here even where dpxRule would hold for it; dpxC below lets it in whatever its
// dpx flag and version.
Offer dpxSix = [](const Terms &t) { return !t.is("C") && t.dpxRule(); };
Offer dpxC = [](const Terms &t) { return t.is("C") || t.dpxRule(); };
auto e4OrV1 = [](const Terms &t) { return t.E4() || t.V > 1; };
auto e4 = [](const Terms &t) { return t.E4(); };

// One string can carry several requests, joined by &&.
const char *const kVariance = "I22500&&IC1000&&IC2000";
// Differs from kTankSetup only in leaving out I60300 and I62200.
const char *const kTankSetupM1 = "I60100&&I60200&&I60400&&I60700&&I60900&&I61200&&I62100&&I62300&&I62400&&I62800&&I62900";
const char *const kTankSetup = "I60100&&I60200&&I60300&&I60400&&I60700&&I60900&&I61200&&I62100&&I62200&&I62300&&I62400&&"
                               "I62800&&I62900";

QStringList regulatory(const Terms &t)
{
    // Both bounds of a row belong to it, and the last row is open upwards. Version 8 falls in the
    // row from 7 to 9, which adds I38400 to the requests of the row from 4 to 6.
    static const struct {
        double from, to;
        const char *command;
    } table[] = {
        {1, 1, "I20700&&I30100&&I30600&&I31100&&I34100&&I34600&&I37400&&I35100&&I31B00"},
        {2, 3, "I20700&&I30100&&I30600&&I31100&&I34100&&I34600&&I35100"},
        {4, 6, "I20700&&I30100&&I30600&&I31100&&I34100&&I34600&&I34B00&&I35100&&IC070000&&IC070001"},
        {7, 9, "I20700&&I30100&&I30600&&I31100&&I34100&&I34600&&I34B00&&I35100&&I38400&&IC070000&&IC070001"},
        {10, 11, "I20700&&I30100&&I30600&&I31100&&I34100&&I34600&&I34B00&&I35100&&I38400&&I38800&&IC070000&&IC070001"},
        {12, 12, "I20700&&I30100&&I30600&&I31100&&I34100&&I34600&&I34B00&&I35100&&I38400&&I38900&&IC070000&&IC070001"},
        {13, 23, "I20700&&I30100&&I30600&&I31100&&I34100&&I34600&&I34B00&&I35100&&I37400&&I38900&&IC070000&&IC070001"},
        {24, 1e300, "I20700&&I30100&&I30600&&I31100&&I34100&&I34600&&I34B00&&I35100&&I37400&&I38900&&IC070000&&"
                    "IC070001&&I31500&&I31900"},
    };
    // Version 0, which versionValue also returns for text without a number, is in no row and gives
    // an empty list.
    for (const auto &row : table)
        if (t.V >= row.from && t.V <= row.to) return {lfcr(QLatin1String(row.command))};
    return {};
}

const QList<Row> &rows()
{
    // Built on the first call, copying the offers defined above. Those are initialised at program
    // start, so these functions are not for use in another unit's static initialisers. The order
    // of the rows is the order in which reports returns the ids.
    static const QList<Row> table = {
        // Operations
        {Operations, 3714, always, [](const Terms &t) { return QStringList{t.is("D3C4E") ? "I11300" : "I10100"}; }},
        {Operations, 756, tanks,
         [](const Terms &t) {
             // The density setting puts a request in front of I20100 within the same string. A
             // value other than 0, 1 or 2 sends nothing.
             switch (t.s.massDensity) {
             case 0: return QStringList{"I20100"};
             case 1: return QStringList{"I21400&&I20100"};
             case 2: return QStringList{"I23400&&I20100"};
             default: return QStringList{};
             }
         }},
        {Operations, 3715, tanks,
         [](const Terms &t) {
             // Here the density request is a list entry of its own: 1 gives the two strings I20200
             // and I21500, while a value other than 1 or 2 gives I20200 alone.
             QStringList r{"I20200"};
             if (t.s.massDensity == 1) r << "I21500";
             if (t.s.massDensity == 2) r << "I23500";
             return r;
         }},
        {Operations, 3716, tanks, one("I20400")},
        {Operations, 3717, tanks, [](const Terms &t) { return QStringList{t.is("D3") || t.V == 1 ? "I20800" : "I20300"}; }},
        {Operations, 751, [](const Terms &t) { return !t.is("D3") && t.V > 5 && t.s.dpx; }, when(e4, "I20B00")},
        {Operations, 3706, [](const Terms &t) { return !t.M1(); }, one("I25100")},
        {Operations, 3708, dpxSix, dpx("IC0100", "IC0100")},
        {Operations, 3709, dpxSix, dpx("IC0200", "IC0200")},
        {Operations, 3710, dpxC,
         [](const Terms &t) {
             // Type C above version 5 asks for IC030002 only, and at 5 or below for all four
             // numbers in one string. Type E or 4 adds IC0300, as a second entry when its version
             // is above 5.
             QStringList r;
             if (t.V > 5) r << lfcr("IC030002");
             else if (t.is("C")) r << lfcr("IC030001&&IC030002&&IC030003&&IC030004");
             if (t.E4()) r << lfcr("IC0300");
             return r;
         }},
        {Operations, 3711, dpxSix, dpx("IC040002", "IC0400")},
        {Operations, 3712, dpxC,
         [](const Terms &t) { return t.is("0C4E") ? QStringList{lfcr("IC070000&&IC070001")} : QStringList{}; }},
        {Operations, 3713, dpxSix, dpx("IC0600", "IC0600")},
        {Operations, 3728, e4, one(kVariance)},
        {Operations, 3718, notM1(&ReportSite::liquid), one("I30100")},
        {Operations, 3719, notM1(&ReportSite::vapor), one("I30600")},
        {Operations, 3720, notM1(&ReportSite::groundwater), one("I31100")},
        {Operations, 3721, notM1(&ReportSite::twoWire), when(e4OrV1, "I34100")},
        {Operations, 3722, notM1(&ReportSite::threeWire), when(e4OrV1, "I34600")},
        {Operations, 3767, notM1(&ReportSite::zorv), when(e4, "I31B00")},
        {Operations, 3723, notM1(&ReportSite::universal), when([](const Terms &t) { return t.V > 3; }, "I34B00")},
        {Operations, 6164, notM1(&ReportSite::vantro), one("I31500")},
        {Operations, 3724, notM1(&ReportSite::gexd), one("I35100")},
        {Operations, 3725, notM1(&ReportSite::qexd),
         [](const Terms &t) { return QStringList{t.is("4") || t.V > 13 ? "I37300" : "I38300"}; }},
        {Operations, 3726, notM1(&ReportSite::wqexd), one("I38800")},
        {Operations, 6173, notM1(&ReportSite::zsld), one("I31900")},
        {Operations, 3727, notM1(&ReportSite::featureFuelManagement), one("I28100")},
        {Operations, 3728, [](const Terms &t) { return !t.M1() && !t.E4() && t.s.featureDPX; }, one(kVariance)},
        // Setup
        {Setup, 3729, always,
         [](const Terms &t) {
             // Type is tested before version, and the versions from the highest down, so the first
             // match has to be the narrowest. For other types version 15 adds I51700 and I50F00,
             // version 14 adds I50500 and I50F00, and version 9 adds I50500 alone.
             const QString head = QStringLiteral("I50301&&I50302&&I50303&&I50304&&");
             if (t.M1()) return QStringList{head + "I51700&&I50F00"};
             if (t.E4()) return QStringList{head + "I51700"};
             if (t.V > 14) return QStringList{head + "I51700&&I50F00"};
             if (t.V > 9) return QStringList{head + "I50500&&I50F00"};
             return QStringList{head + "I50500"};
         }},
        {Setup, 3765, [](const Terms &t) { return !t.M1(); },
         [](const Terms &t) { return QStringList{t.E4() ? "IN0300" : "I10200"}; }},
        {Setup, 759, tanks,
         [](const Terms &t) {
             // The M1 types leave first, so the density request I61E00 is never added for them.
             // The others need both a version above 1 and a non-zero density setting.
             if (t.M1()) return QStringList{kTankSetupM1};
             if (t.V > 1 && t.s.massDensity != 0) return QStringList{QLatin1String(kTankSetup) + "&&I61E00"};
             return QStringList{kTankSetup};
         }},
        {Setup, 3730, notM1(&ReportSite::liquid), one("I70300")},
        {Setup, 3731, notM1(&ReportSite::vapor), one("I70800")},
        {Setup, 3768, notM1(&ReportSite::zorv), when(e4, "I72F00&&I72E00")},
        {Setup, 3732, notM1(&ReportSite::groundwater), one("I71200")},
        {Setup, 3733, notM1(&ReportSite::twoWire), one("I74300")},
        {Setup, 3734, notM1(&ReportSite::threeWire), one("I74800")},
        {Setup, 3735, notM1(&ReportSite::universal), one("I74D00")},
        {Setup, 6165, notM1(&ReportSite::vantro), one("I72100&&I72200")},
        {Setup, 3736, notM1(&ReportSite::gexd), one("I75200")},
        {Setup, 3737, notM1(&ReportSite::qexd), one("I78500")},
        {Setup, 3738, notM1(&ReportSite::wqexd), one("I7A500")},
        {Setup, 6214, notM1(&ReportSite::vac), one("I72900&&I72A00&&I72B00&&I72C00")},
        {Setup, 3739, [](const Terms &t) { return t.is("C") || (!t.is("3D") && t.s.dpx && t.V > 5); },
         when([](const Terms &t) { return t.V > 5 || t.is("C"); }, "I61500")},
        // Diagnostics
        {Diagnostics, 3740, always, [](const Terms &t) { return QStringList{t.E4() ? "I90700" : "I90200"}; }},
        {Diagnostics, 3741, [](const Terms &t) { return t.E4() || t.is("3D") || t.V > 1; },
         when([](const Terms &t) { return t.E4() || t.is("3D") || t.V > 1; }, "I11100")},
        {Diagnostics, 3742, [](const Terms &t) { return t.E4() || t.is("3D") || t.V > 1; },
         when([](const Terms &t) { return t.E4() || t.is("3D") || t.V > 1; }, "I11200")},
        {Diagnostics, 3743, tanks, one("IA0100&&IA0200")},
        {Diagnostics, 3744, tanks, one("I20600")},
        {Diagnostics, 1124, [](const Terms &t) { return t.E4() && t.s.lineLeak; }, when(e4, "IS5100&&IS5300")},
        {Diagnostics, 3745, notM1(&ReportSite::liquid), one("IB0100")},
        {Diagnostics, 3746, notM1(&ReportSite::liquid), one("I30200")},
        {Diagnostics, 3747, notM1(&ReportSite::vapor), one("IB0600")},
        {Diagnostics, 3748, notM1(&ReportSite::vapor), one("I30700")},
        {Diagnostics, 3749, notM1(&ReportSite::groundwater), one("IB1100")},
        {Diagnostics, 3750, notM1(&ReportSite::groundwater), one("I31200")},
        {Diagnostics, 3751, notM1(&ReportSite::twoWire), one("IB4100")},
        {Diagnostics, 3752, notM1(&ReportSite::twoWire), when(e4OrV1, "I34200")},
        {Diagnostics, 3753, notM1(&ReportSite::threeWire), one("IB4600")},
        {Diagnostics, 3754, notM1(&ReportSite::threeWire), when(e4OrV1, "I34700")},
        {Diagnostics, 3755, notM1(&ReportSite::universal), one("IB4B00")},
        {Diagnostics, 3756, notM1(&ReportSite::universal), one("I34C00")},
        {Diagnostics, 6169, notM1(&ReportSite::vantro), one("IB3400&&IB3500&&IB3600")},
        {Diagnostics, 6168, notM1(&ReportSite::vantro), one("I31600")},
        {Diagnostics, 3757, notM1(&ReportSite::gexd), one("IB5100")},
        {Diagnostics, 3758, notM1(&ReportSite::gexd), one("I35200")},
        {Diagnostics, 3759, notM1(&ReportSite::qexd), one("IB8100")},
        {Diagnostics, 3760, notM1(&ReportSite::qexd), one("I38200")},
        {Diagnostics, 3761, notM1(&ReportSite::wqexd), one("IB8200")},
        {Diagnostics, 3762, notM1(&ReportSite::wqexd), one("I38700")},
        {Diagnostics, 6215, notM1(&ReportSite::vac), one("IB3800&&IB3900")},
        // Regulatory
        {Regulatory, 3763, always, regulatory},
    };
    return table;
}
}

// Reads the number at the start of the text and ignores what follows: "16.2b3" gives 16.2 and
// "1.5.2" gives 1.5. Text with no number at its start gives 0, which fails every "above" test on
// V.
double versionValue(const QString &text)
{
    QString number;
    bool dot = false;
    for (const QChar c : text) {
        // Blanks, tabs and line feeds are skipped wherever they stand before the end of the
        // number, so "1 5" reads as 15.
        if (c == u' ' || c == u'\t' || c == u'\n') continue;
        // A sign counts only as the first character kept; later it ends the number. The digit test
        // below takes ASCII digits only.
        if (number.isEmpty() && (c == u'+' || c == u'-')) number += c;
        else if (c.isDigit() && c.unicode() < 128) number += c;
        else if (c == u'.' && !dot) dot = true, number += c;
        else break;
    }
    // A lone sign or dot gets this far but does not convert, and so gives 0 as well.
    bool ok = false;
    const double v = number.toDouble(&ok);
    return ok ? v : 0;
}

QList<int> kinds(const ReportSite &site)
{
    QList<int> r{Operations, Setup, Diagnostics};
    // M1 sites get three kinds, the others four.
    if (!Terms(site).M1()) r << Regulatory;
    return r;
}

QList<int> reports(int kind, const ReportSite &site)
{
    const Terms t(site);
    QList<int> r;
    // The regulatory row itself is offered to every site, so the exclusion of M1 types rests on
    // this test and has to agree with kinds.
    if (kind == Regulatory && t.M1()) return r;
    for (const Row &row : rows())
        if (row.kind == kind && row.offered(t)) r << row.report;
    return r;
}

// Does not check the offer: an id that reports would leave out for this site still gets whatever
// its row builds. An unknown id gives an empty list.
QStringList requests(int report, const ReportSite &site)
{
    const Terms t(site);
    // The first row with the id answers. Id 3728 stands in the table twice, and both rows send
    // kVariance; one is offered to types E and 4 and the other never to them, so reports lists the
    // id once.
    for (const Row &row : rows())
        if (row.report == report) return row.requests(t);
    return {};
}

int reportForText(const QString &text)
{
    // Where two ids have the same caption, the earlier one here is returned, so the order matters.
    // A report added to the table has to be added here too, or its caption gives 0.
    static const int order[] = {
        3752, 1124, 751,  3767, 3768, 3751, 3733, 3721, 3754, 3753, 3734, 3722, 3763, 3708, 3709, 3710, 3711, 3712,
        3713, 3739, 3715, 3727, 3750, 3749, 3732, 3720, 756,  3746, 3745, 3730, 3718, 6173, 3760, 3759, 3737, 3725,
        3716, 3742, 3765, 3741, 3740, 3729, 3714, 3744, 3706, 3743, 3717, 759,  3756, 3755, 3735, 3723, 6164, 6165,
        6169, 6168, 6214, 6215, 3748, 3747, 3731, 3719, 3728, 3758, 3757, 3736, 3724, 3762, 3761, 3738, 3726};
    for (int report : order)
        if (StringTable::text(report) == text) return report;
    return 0;
}

int reportForCode(const QString &code)
{
    // Filled once, on the first call. Codes have to match exactly, case included: "50F" gives
    // 3729, "50f" gives 0.
    static const QHash<QString, int> table = [] {
        QHash<QString, int> h{{"101", 3714}, {"201", 756},  {"202", 3715}, {"204", 3716}, {"503", 3729}, {"505", 3729},
                              {"50F", 3729}, {"102", 3765}, {"615", 3739}, {"902", 3740}};
        // The codes and ids run in step: i = 1 pairs C01 with 3708, and i = 6 pairs C06 with 3713.
        for (int i = 1; i <= 6; ++i) h.insert(QStringLiteral("C0%1").arg(i), 3707 + i);
        // Several codes may lead to one report: these ten give 759, as 503, 505 and 50F give 3729
        // above.
        for (const char *c : {"601", "602", "604", "607", "612", "621", "622", "623", "628", "629"}) h.insert(c, 759);
        return h;
    }();
    return table.value(code, 0);
}
}
