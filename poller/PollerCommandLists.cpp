/*
 * Works out which console commands a queue item needs. A static table is searched by data kind,
 * then by console type, and the chosen list is filtered row by row against the site's equipment
 * flags, software version, tank count and density. ItemPlan joins the surviving commands with "&&"
 * into one or more texts. Order in the table carries meaning: the first matching branch wins, and
 * a fallback row depends on what the rows above it added. FirstRequestsText stands apart and looks
 * only at the console type.
 */
#include "PollerCommandLists.h"
#include "SiteSetupRecord.h"
#include "comm.h"
#include "decoders/SystemSetupDecoders.h"
#include <cstring>
#include <vector>

namespace {
using S = SiteSetupRecord;
using Flag = int S::*;
using Plan = PollerCommandLists::Plan;

// Console-type groups, as the one-character type codes they hold.
constexpr const char *M1 = "3DC";
constexpr const char *M8 = "4E";
// The group name is not a type code: type "5" is in none of these groups and is named separately
// in the table.
constexpr const char *M5 = "012";
// This and the next group repeat the codes of the smaller ones as separate literals, so a code
// added to one of those must be added here too.
constexpr const char *M5M8 = "0124E";
constexpr const char *CF = "3DC4E012"; // computer format
constexpr const char *Station = "6789A";
// A null pointer, which ItemPlan tests before calling typeIn, because strchr must not be given
// null.
constexpr const char *Any = nullptr;

// Software version rules (the number at the start of [Software Version]).
enum Ver : unsigned char {
    // The default, no condition. The other rules form opposite pairs, so two rows with the same
    // other conditions and a pair of rules yield exactly one command. With VQ37 and VQ38, versions
    // 1 and 14 take the first, 5 and 13 the second.
    AnyVer,
    V0,       // below 1
    V1Up,     // 1 or more
    VAbove1,
    VUpTo1,
    VQ37,     // exactly 1 or above 13
    VQ38,     // any other
    VAbove14,
    VUpTo14,
    V23Up,
    V26Up,    // the version text compared with "26": greater or equal
    VBelow26,
};

// Empty holds while no row of the list has been added, which makes its row a fallback that belongs
// after the rows it stands in for. A density outside 0 to 2 meets only DensityNot0.
enum Need : unsigned char { Always, Tanks, Empty, Density0, Density1, Density2, DensityNot0 };

// One command (or "&&"-joined commands) of a list and when it is added.
struct Row {
    const char *text;
    // Points to an int member of the site record; null means the row depends on no equipment flag,
    // otherwise a zero member drops the row.
    Flag flag = nullptr;
    Ver version = AnyVer;
    Need need = Always;
    const char *unlessSent = nullptr; // left out when this was queued earlier in the run
    const char *only = nullptr;       // only for these console types
    const char *except = nullptr;     // not for these console types
    // Ends the text collected so far; later rows without this mark join the new text.
    bool startsText = false;          // queued as a text of its own

    // Each of these returns a changed copy, so calls can be chained inside the table. A second
    // call of the same one replaces the first value instead of adding to it, so a row has at most
    // one flag, one version rule and one need.
    constexpr Row on(Flag f) const { Row r = *this; r.flag = f; return r; }
    constexpr Row ver(Ver v) const { Row r = *this; r.version = v; return r; }
    constexpr Row when(Need n) const { Row r = *this; r.need = n; return r; }
    constexpr Row once(const char *search) const { Row r = *this; r.unlessSent = search; return r; }
    constexpr Row onlyFor(const char *types) const { Row r = *this; r.only = types; return r; }
    constexpr Row notFor(const char *types) const { Row r = *this; r.except = types; return r; }
    constexpr Row ownText() const { Row r = *this; r.startsText = true; return r; }
};
constexpr Row cmd(const char *text) { return Row{text}; }

// The console types a branch serves (Any: every type left), what it does and its list.
struct Branch {
    // Branches are tried from the top, so Any must come last in a list; a branch below it would
    // never be reached.
    const char *types;
    Plan::Outcome outcome;
    std::vector<Row> rows;
    // -1 marks "not set", because 0 is itself a valid label meaning none.
    int label = -1; // another step label than the kind's own
};

struct KindLists {
    const char *kind; // [Data Type] as text
    int label;        // step label (string number; 0: none)
    std::vector<Branch> branches;
};

const std::vector<KindLists> &tables()
{
    // Built on the first call and kept until the program ends, so the pointers ItemPlan takes into
    // it stay valid. In each list, specific types come before Any and Empty rows after the rows
    // they replace. Each kind appears once.
    static const std::vector<KindLists> t = {
        {"0", 751, {{"56", Plan::Skip, {}}, {Any, Plan::Queue, {cmd("Ai20B00")}}}},
        {"1", 401, {{"B", Plan::Queue, {cmd("B140&&B1G0")}}, {Any, Plan::Queue, {cmd("Bi11100&&Bi11200")}}}},
        {"2", 753, {{"0C4E", Plan::Queue, {cmd("CiC070000&&CiC070001\n\r")}}, {Any, Plan::Skip, {}}}},
        {"3", 754,
         {{M5M8, Plan::Queue,
           {cmd("Di20700").when(Tanks).ver(V1Up), cmd("Di20300").when(Tanks).ver(V0), cmd("Di30100").on(&S::Liquid),
            cmd("Di30600").on(&S::Vapor), cmd("Di31100").on(&S::Groundwater), cmd("Di34100").on(&S::TwoWire),
            cmd("Di34600").on(&S::ThreeWire), cmd("Di34B00").on(&S::Universal), cmd("Di31500").on(&S::Smart),
            cmd("Di35100").on(&S::GEXD), cmd("Di37300").on(&S::QEXD).ver(VQ37), cmd("Di38300").on(&S::QEXD).ver(VQ38),
            cmd("Di38800").on(&S::WQEXD), cmd("DiB3800").on(&S::Vac).once("B3800"),
            cmd("Di31900").on(&S::ZSLD).once("31900"), cmd("Di10100").when(Empty)}},
          {M1, Plan::Queue, {cmd("Di20700").when(Tanks), cmd("Di10100").when(Empty)}},
          {Any, Plan::Queue,
           {cmd("Di20800").when(Tanks).onlyFor("5"), cmd("Di20700").when(Tanks).notFor("5"),
            cmd("Di30100").on(&S::Liquid), cmd("Di30600").on(&S::Vapor), cmd("Di31100").on(&S::Groundwater),
            cmd("Di34100").on(&S::TwoWire), cmd("Di34600").on(&S::ThreeWire), cmd("Di34B00").on(&S::Universal),
            cmd("Di35100").on(&S::GEXD).notFor("5"), cmd("Di37300").on(&S::QEXD),
            cmd("Di38800").on(&S::WQEXD).notFor("5"), cmd("D1A0&&D1E0").when(Empty).onlyFor("5"),
            cmd("Di11300").when(Empty).notFor("5")}}}},
        {"4", 755,
         {{"B", Plan::Queue, {cmd("E150")}},
          {Any, Plan::Queue, {cmd("Ei21500").when(DensityNot0), cmd("Ei20200").ownText()}}}},
        {"5", 756,
         {{"B", Plan::Queue, {cmd("F100")}},
          {Any, Plan::Queue,
           {cmd("Fi20100").when(Density0), cmd("Fi21400").when(Density1), cmd("Fi23400").when(Density2),
            cmd("Fi50201&&Fi50202&&Fi50203&&Fi50204").onlyFor(CF).ownText(), cmd("Fi20400").onlyFor(CF).ownText()}}}},
        {"6", 0,
         {{CF, Plan::Queue,
           {cmd("Gi35100").on(&S::GEXD), cmd("Gi37300").on(&S::QEXD).ver(VQ37), cmd("Gi38300").on(&S::QEXD).ver(VQ38),
            cmd("Gi38800").on(&S::WQEXD), cmd("Gi10100").when(Empty)}},
          {Any, Plan::Queue,
           {cmd("Gi35100").on(&S::GEXD).notFor("56789A"), cmd("Gi37300").on(&S::QEXD).notFor("56789A"),
            cmd("Gi38800").on(&S::WQEXD).notFor("56789A"), cmd("G1A0&&G1E0").when(Empty).onlyFor("5"),
            cmd("Gi11300").when(Empty).notFor("5")}}}},
        {"7", 758,
         {{CF, Plan::Queue,
           {cmd("Hi30100").on(&S::Liquid), cmd("Hi30600").on(&S::Vapor), cmd("Hi31B00").on(&S::Zorv),
            cmd("Hi31100").on(&S::Groundwater), cmd("Hi34100").on(&S::TwoWire), cmd("Hi34600").on(&S::ThreeWire),
            cmd("Hi34B00").on(&S::Universal), cmd("Hi31500").on(&S::Smart), cmd("HiB3800").on(&S::Vac).once("B3800"),
            cmd("Hi10100").when(Empty)}},
          {"B56789A", Plan::Skip, {}, 3674},
          {Any, Plan::Queue,
           {cmd("Hi30100").on(&S::Liquid), cmd("Hi30600").on(&S::Vapor), cmd("Hi31100").on(&S::Groundwater),
            cmd("Hi34100").on(&S::TwoWire), cmd("Hi34600").on(&S::ThreeWire), cmd("Hi11300").when(Empty)}}}},
        {"8", 759,
         {{M5M8, Plan::Queue,
           {cmd("Ii60100&&Ii60200&&Ii60300&&Ii60400&&Ii60700&&Ii60900&&Ii61200&&Ii62100&&Ii62200&&Ii62300&&Ii62800&&Ii62900"),
            cmd("Ii76000").on(&S::GEXD), cmd("Ii78200").on(&S::QEXD), cmd("Ii7A200").on(&S::WQEXD),
            cmd("Ii70200").on(&S::Liquid), cmd("Ii70700").on(&S::Vapor), cmd("Ii71200").on(&S::Groundwater),
            cmd("Ii74200").on(&S::TwoWire), cmd("Ii74700").on(&S::ThreeWire), cmd("Ii74C00").on(&S::Universal),
            cmd("Ii72200").on(&S::Smart), cmd("Ii10100"), cmd("Ii61E00").when(DensityNot0),
            cmd("IiL0500").ver(V23Up).onlyFor(M8), cmd("Ii61D00").ver(V23Up).onlyFor(M5)}},
          {M1, Plan::Queue,
           {cmd("Ii60100&&Ii60200&&Ii60400&&Ii60700&&Ii60900&&Ii61200&&Ii62100&&Ii62300&&Ii62800&&Ii62900"),
            cmd("Ii11300")}},
          {"B", Plan::Queue, {cmd("IA30&&IA31&&IA32&&IA33&&IA34&&IA35&&IA36&&IA37&&IA38")}},
          {"56789A", Plan::Skip, {}},
          {Any, Plan::Queue, {cmd("Ii60100&&Ii60200"), cmd("Ii60700"), cmd("Ii11300")}}}},
        {"9", 760,
         {{"4E3DC", Plan::Queue, {cmd("Ji20700")}},
          {M5, Plan::Queue, {cmd("Ji20700").ver(VAbove1), cmd("Ji20300").ver(VUpTo1)}},
          {Any, Plan::Queue, {cmd("Ji20800").onlyFor("5"), cmd("Ji20700").notFor("5")}}}},
        {"10", 761,
         {{M8, Plan::Queue, {cmd("Ki50301&&Ki50302&&Ki50303&&Ki50304&&Ki51700")}},
          {M1, Plan::Queue, {cmd("Ki50301&&Ki50302&&Ki50303&&Ki50304&&Ki51700&&Ki90200")}},
          {M5, Plan::Queue,
           {cmd("Ki50301&&Ki50302&&Ki50303&&Ki50304&&Ki51700&&Ki90200&&Ki79800&&Ki79900&&Ki*0100").ver(VAbove14),
            cmd("Ki50301&&Ki50302&&Ki50303&&Ki50304&&Ki50500&&Ki90200&&Ki79800&&Ki79900&&Ki*0100").ver(VUpTo14),
            cmd("Ki70100&&Ki70600&&Ki71100&&Ki74100&&Ki74600&&Ki74B00&&Ki75100&&Ki7A100").ownText()}},
          {"B", Plan::Queue, {cmd("KA30")}},
          {Any, Plan::Queue, {cmd("Ki50301&&Ki50302&&Ki50303&&Ki50304")}}}},
        {"11", 4743, {{Any, Plan::SiteSetupFile, {}}}},
        {"12", 5083,
         {{M5M8, Plan::Queue, {cmd("Li39200").ver(V26Up), cmd("Li39100").ver(VBelow26)}}, {Any, Plan::NoList, {}}}},
        {"14", 752, {{Any, Plan::BoxData, {}}}},
        {"15", 3705, {{Any, Plan::BoxData, {}}}},
        {"16", 6102, {{Any, Plan::BoxData, {}}}},
        {"23", 6173, {{Any, Plan::Queue, {cmd("Ni31900").on(&S::ZSLD).once("31900")}}}},
    };
    return t;
}

bool typeIn(const QString &type, const char *types)
{
    // A type that is empty or longer than one character is in no group and so falls to the Any
    // branch. A null character must be kept out because strchr would match the terminator of the
    // group text; the limit of 128 also keeps out characters that toLatin1 would turn into null.
    return type.size() == 1 && type.at(0).unicode() < 128 && type.at(0).unicode() != 0
           && std::strchr(types, type.at(0).toLatin1()) != nullptr;
}

bool versionHolds(Ver rule, const S &site, int v)
{
    switch (rule) {
    case AnyVer: return true;
    case V0: return v < 1;
    case V1Up: return v >= 1;
    case VAbove1: return v > 1;
    case VUpTo1: return v <= 1;
    case VQ37: return v == 1 || v > 13;
    case VQ38: return !(v == 1 || v > 13);
    case VAbove14: return v > 14;
    case VUpTo14: return v <= 14;
    case V23Up: return v >= 23;
    // These two compare the version text itself, not the number v. One is the negation of the
    // other, so exactly one of the two commands for kind 12 is chosen whatever the text holds.
    case V26Up:
    case VBelow26: {
        const bool atLeast = decoders::system::CompareVersionString(site.SoftwareVersion, QStringLiteral("26"), 3);
        return rule == V26Up ? atLeast : !atLeast;
    }
    }
    return false;
}

bool needHolds(Need need, const S &site, bool nothingYet)
{
    switch (need) {
    case Always: return true;
    case Tanks: return site.TankCount > 0;
    // The only need that depends on the list's progress rather than on the site record.
    case Empty: return nothingYet;
    case Density0: return site.MassDensity == 0;
    case Density1: return site.MassDensity == 1;
    case Density2: return site.MassDensity == 2;
    case DensityNot0: return site.MassDensity != 0;
    }
    return false;
}
}

namespace PollerCommandLists {
QString FirstRequestsText(const QString &t)
{
    // The groups tested here share no code, so the order of the tests does not matter. Types 6 to
    // 9 and A, and an unreadable type, reach the last line.
    if (typeIn(t, M1)) return QStringLiteral("i11300&&i90200");
    if (typeIn(t, M8)) return QStringLiteral("i10100&&i90700");
    if (typeIn(t, M5)) return QStringLiteral("i10100&&i90200");
    if (typeIn(t, "5B")) return QStringLiteral("1A0&&1E0");
    return QStringLiteral("i11300");
}

Plan ItemPlan(const SiteSetupRecord &site, const QString &dataType, int requester, const SentTest &wasSent)
{
    Plan plan;
    // The kind is compared as text, so "8" is found but "08" would be treated as a custom kind.
    const QString kind = dataType.trimmed();
    const KindLists *lists = nullptr;
    for (const KindLists &k : tables())
        if (kind == QLatin1String(k.kind)) lists = &k;
    if (!lists) {
        // A custom data kind: only to its own capture file.
        plan.outcome = requester == 8 ? Plan::Custom : Plan::NoList;
        return plan;
    }
    const QString &type = site.EquipmentType;
    const Branch *branch = nullptr;
    // For kind 7 and type "5", the first branch does not hold that code and the second does, so
    // the plan is Skip with label 3674 and the Any list is never looked at.
    for (const Branch &b : lists->branches)
        if (!b.types || typeIn(type, b.types)) {
            branch = &b;
            break;
        }
    // Each list in the table ends in an Any branch, so this matters only if a list is added
    // without one; the plan then keeps its defaults.
    if (!branch) return plan;
    plan.outcome = branch->outcome;
    plan.label = branch->label >= 0 ? branch->label : lists->label;
    // This and the next line must stay above the return for plans other than Queue: kind 14 is box
    // data, and kind 8 sets its clear mark even for type "6", where no command is sent.
    if (kind == QLatin1String("14")) plan.labelPrefix = QStringLiteral("Kelmo ");
    if (kind == QLatin1String("8") && requester != 7) plan.clearTankSetupArray = true;
    if (plan.outcome != Plan::Queue) return plan;

    const int v = comm::VersionValue(site.SoftwareVersion);
    QString current;
    bool nothingYet = true;
    // For kind 3 and type "3", a site with tanks gets "Di20700", after which the Empty row no
    // longer holds; with a tank count of 0 the first row drops out and "Di10100" is queued
    // instead.
    for (const Row &r : branch->rows) {
        if (r.only && !typeIn(type, r.only)) continue;
        if (r.except && typeIn(type, r.except)) continue;
        if (r.flag && site.*r.flag == 0) continue;
        // A row left out by any of these tests does not count as added, so nothingYet stays true
        // for a later fallback.
        if (!versionHolds(r.version, site, v) || !needHolds(r.need, site, nothingYet)) continue;
        // The test function may be absent, and then the row is added. For kind 3 and type "0",
        // with no tanks and Vac as the only flag, a B3800 sent earlier drops that row and the
        // fallback "Di10100" is asked.
        if (r.unlessSent && wasSent && wasSent(QLatin1String(r.unlessSent))) continue;
        // For kind 4 and a type other than "B", a density of 1 gives two texts, "Ei21500" and
        // "Ei20200". With density 0 nothing has been collected yet, and the check for an empty
        // text prevents a blank first entry.
        if (r.startsText && !current.isEmpty()) {
            plan.texts << current;
            current.clear();
        }
        // The separator goes in only between commands, never at the start of a text; a row's own
        // text may already hold several joined commands.
        current += (current.isEmpty() ? QString() : QStringLiteral("&&")) + QString::fromLatin1(r.text);
        nothingYet = false;
    }
    // The loop stores a text only when the next one starts, so the last one is added here.
    if (!current.isEmpty()) plan.texts << current;
    // Happens for kind 5 with type "6" and a density of 3, for example: no density row fits and
    // the remaining rows are for other types.
    if (plan.texts.isEmpty()) {
        // Nothing to ask (a Zorv sump test already asked, an inventory without its density's
        // command): finished without console work, the step label unchanged.
        plan.outcome = Plan::Skip;
        plan.label = 0;
    }
    return plan;
}
}
