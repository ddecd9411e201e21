/*
 * Keeps the fixed facts of the report types in one table: list text, database, template, title,
 * tables to empty and the steps of a site pass. The lookups scan that table by type number or by
 * list text and answer a miss with a fallback value instead of an error. The table is built once,
 * on the first lookup, and stays unchanged, so a pointer handed out from it remains valid while
 * the program runs. A new type needs a row here, and a new kind of step also an entry in the enum.
 */
#include "ReportTypes.h"
#include <QHash>

namespace ReportTypes {
namespace {
using S = Step;
const QString kSiteId = QStringLiteral("[Site ID Report]");
const QString kSite = QStringLiteral("[Site Setup]");
const QString kTank = QStringLiteral("[Tank Setup Information]");
const QString kProduct = QStringLiteral("[Product Setup Information]");
const QString kSensor = QStringLiteral("[Sensor Setup Information]");
const QString kLine = QStringLiteral("[Line Setup Information]");

// In these shared step lists the id list of a kind is loaded before the copy of the same kind, and
// Fill runs last, after the copies. Type 1 keeps its own list because it starts with Fill.
const QList<Step> kTankFill{S::LoadTankIdList, S::CopyTankSetup, S::Fill};
const QList<Step> kProductFill{S::LoadTankIdList, S::CopyTankSetup, S::LoadProductIdList, S::CopyProductSetup, S::Fill};
const QList<Step> kSensorFill{S::LoadSensorIdList, S::CopySensorSetup, S::Fill};

// These lists copy the name constants while the program starts. Constants of one file are
// initialised from top to bottom, so the names have to stay above the lists.
const QStringList kDpxTables{kSiteId, kSite, kTank, kProduct, QStringLiteral("[DPX Report]")};
const QStringList kDeliveryTables{kSiteId, kSite, kTank, kProduct, QStringLiteral("[Delivery Report]")};
const QStringList kInventoryTables{kSiteId, kSite, kTank, QStringLiteral("[Inventory Report]"),
                                   QStringLiteral("[Inventory Shift Report]")};
const QStringList kTankSetupTables{kSiteId, kSite, kTank};

QList<TypeInfo> buildTable()
{
    // The values go into TypeInfo by position. Swapping two members of the same type there, such
    // as dbBase and templateBase, would still compile but mix up every row.
    auto t = [](int type, int text, bool dates, const char *db, const char *tpl, int title, QStringList tables,
                QList<Step> steps) {
        return TypeInfo{type, text, dates, QString::fromLatin1(db), QString::fromLatin1(tpl), title,
                        std::move(tables), std::move(steps)};
    };
    // Database and template names are separate columns because they can differ: type 5 fills
    // "Inventr" but is laid out by "Inventor". Some types share both, such as 2 with 18, 19 with
    // 24 and 21 with 25. Type 23 loads its own sensor id list, then uses the ordinary sensor copy.
    // The compliance row carries just a number, a list text and the dates flag.
    return {
        t(0, 751, true, "Dpxadj", "Dpxadj", 3007,
          {kSiteId, kSite, kTank, kProduct, QStringLiteral("[Adjusted Delivery Report]")}, kProductFill),
        t(1, 752, true, "Almhist", "Almhist", 3005,
          {kSiteId, kSite, QStringLiteral("[Alarm Report]"), kTank, kSensor, kLine,
           QStringLiteral("[Pump Setup Information]"), QStringLiteral("[Relay Setup Information]"),
           QStringLiteral("[Input Setup Information]"), QStringLiteral("[Contact Setup Information]"),
           QStringLiteral("[Comm Setup Information]"), QStringLiteral("[Hoses]"), QStringLiteral("[Hose Labels]"),
           QStringLiteral("[Custom Alarms]")},
          {S::Fill, S::LoadTankIdList, S::CopyTankSetup, S::LoadLineIdList, S::CopyLineSetup, S::LoadPumpIdList,
           S::CopyPumpSetup, S::LoadSensorIdList, S::CopySensorSetup, S::LoadRelayIdList, S::CopyRelaySetup,
           S::LoadInputIdList, S::CopyInputSetup, S::LoadContactIdList, S::CopyContactSetup, S::LoadCommIdList,
           S::CopyCommSetup, S::CopyHoses, S::CopyCustomAlarms}),
        t(2, 753, true, "Dpxper", "Dpxper", 4583, kDpxTables, kProductFill),
        TypeInfo{kCompliance, 754, true, {}, {}, 0, {}, {}},
        t(4, 755, true, "Deliver", "Deliver", 3006, kDeliveryTables, kTankFill),
        t(5, 756, true, "Inventr", "Inventor", 3004, kInventoryTables, kTankFill),
        t(6, 757, true, "Linetst", "Linetest", 4586,
          {kSiteId, kSite, kLine, QStringLiteral("[Line Leak Test Compliance Report]")},
          {S::LoadLineIdList, S::CopyLineSetup, S::Fill}),
        t(7, 758, true, "Sensor", "Sensor", 4584,
          {kSiteId, kSite, kSensor, QStringLiteral("[Sensor Test Compliance Report]")}, kSensorFill),
        t(8, 759, false, "Tankset", "Tnksetup", 4587, kTankSetupTables, kTankFill),
        t(9, 760, true, "Tanktst", "Tanktest", 4585,
          {kSiteId, kSite, kTank, QStringLiteral("[Tank Leak Test Compliance Report]")}, kTankFill),
        t(10, 761, false, "JQXset", "JQXsetup", 4588, {kSiteId, kSite}, {S::ConsoleSetupRow}),
        t(12, 5083, true, "TnkrLd", "Tnkrld", 5085,
          {kSiteId, kSite, kTank, QStringLiteral("[Tanker Load Report]")}, kTankFill),
        t(13, 3716, true, "ShiftIn", "ShiftIn", 3004, kInventoryTables, kTankFill),
        t(18, 5231, true, "Dpxper", "Dpxper", 5232, kDpxTables, kProductFill),
        t(19, 6183, true, "MDInvent", "MDInvent", 3004, kInventoryTables, kTankFill),
        t(20, 6182, false, "MDTankSt", "MDTnksetup", 4587, kTankSetupTables, kTankFill),
        t(21, 6184, true, "MDDeliv", "MDDeliv", 3006, kDeliveryTables, kTankFill),
        t(22, 6215, true, "VacSens", "VacSens", 6216,
          {kSiteId, kSite, kSensor, QStringLiteral("[Vac Sensor Diag Report]")}, kSensorFill),
        t(23, 6173, true, "ZSLDTst", "ZSLTst", 6218,
          {kSiteId, kSite, kSensor, QStringLiteral("[Zorv Sump Leak Test Compliance Report]")},
          {S::LoadZorvSensorIdList, S::CopySensorSetup, S::Fill}),
        t(24, 6207, true, "MDInvent", "MDInvent", 3004, kInventoryTables, kTankFill),
        t(25, 6208, true, "MDDeliv", "MDDeliv", 3006, kDeliveryTables, kTankFill),
    };
}

const QList<TypeInfo> &table()
{
    static const QList<TypeInfo> t = buildTable();
    return t;
}
}

const TypeInfo *info(int type)
{
    // A row without a database gives nullptr just like an unknown number. So info(3) and info(11)
    // look the same to a caller, while listText(3) still finds 754.
    for (const TypeInfo &t : table())
        if (t.type == type)
            return t.dbBase.isEmpty() ? nullptr : &t;
    return nullptr;
}

// The numbers come out in row order without sorting, so a new row belongs at its place by number.
QList<int> allTypes()
{
    QList<int> out;
    for (const TypeInfo &t : table())
        out << t.type;
    return out;
}

int listText(int type)
{
    for (const TypeInfo &t : table())
        if (t.type == type)
            return t.listText;
    return 0;
}

// Only an exact ending counts, including its leading space: eight characters are cut, and a title
// with the word elsewhere or in another language comes back whole.
QString documentTitle(const QString &previewTitle)
{
    static const QString preview = QStringLiteral(" Preview");
    return previewTitle.endsWith(preview) ? previewTitle.chopped(preview.size()) : previewTitle;
}

// The first match wins, so list texts have to differ between rows. Preview titles may repeat, as
// 3004 does, and could not serve as a key.
int typeOfListText(int text)
{
    for (const TypeInfo &t : table())
        if (t.listText == text)
            return t.type;
    return -1;
}

// Type 0 with code 12 thus leads to "Dpxadj-t" before the extension, and with an unlisted code to
// plain "Dpxadj".
QString languageSuffix(int languageCode)
{
    switch (languageCode) {
    case 12: return QStringLiteral("-t");
    case 10: return QStringLiteral("-g");
    case 11: return QStringLiteral("-r");
    default: return QString();
    }
}
}
