/*
 * Turns a site's database rows into its in-memory set-up: the [Site Setup] row becomes the
 * returned SiteSetupRecord, and the tank rows go into the shared TankSetupArrays. LoadSiteSetup
 * runs the two queries in turn and hands each row to a row reader, which takes the columns through
 * FieldReader so that a Null or unusable value becomes a default. The record is returned by value
 * and does not become the current site here, whereas the tank arrays are overwritten at once for
 * the whole program.
 */
#include "SiteSEtupADOR.h"
#include "FieldReader.h"
#include "OmbrixADODB.h"
#include "SettingsStore.h"
#include "TankSetupArrays.h"

using namespace FieldReader;

namespace {
const QString kBlank = QStringLiteral(" ");

// The console security code a row without one takes; kept in the settings, never logged.
QString defaultSecurityCode()
{
    return SettingsStore::GetSetting(SettingsStore::kApp, QStringLiteral("System"), QStringLiteral("DefaultSecurityCode"),
                                     QStringLiteral("384615"));
}

// Expects rs to stand on a row. Fields derived from others are set after their sources, so moving
// the read of EquipmentType, DispType or DataParity means moving the derivation with it.
void readSiteRow(const Recordset &rs, SiteSetupRecord &s)
{
    auto t = [&](const char *col, const QString &def) { return text(rs, QString::fromLatin1(col), def); };
    // A value outside 16 bits, such as 40000, gives 0 as a Null does; it is not clipped to 32767.
    auto i16 = [&](const char *col) { return int16(rs, QString::fromLatin1(col), 0); };
    auto i32 = [&](const char *col, qint32 def = 0) { return int32(rs, QString::fromLatin1(col), def); };
    // Read as a double without rounding, so 0.4 counts as true where an integer read would round
    // it to 0. Null counts as false.
    auto nonZero = [&](const char *col) {
        const std::optional<double> d = number(rs, QString::fromLatin1(col));
        return d && *d != 0;
    };

    s.SiteID = i32("Site ID");
    s.CollectionTypeId = i32("Collection Type Id");
    s.Header1 = t("Header1", kBlank);
    s.Header2 = t("Header2", kBlank);
    s.Header3 = t("Header3", kBlank);
    s.Header4 = t("Header4", kBlank);
    s.Label = t("Label", kBlank);
    s.EquipmentType = t("Type", kBlank);
    s.deriveFromEquipmentType();
    s.DispType = t("DispType", kBlank);
    // A Null DispType has already become a blank, so it gives false just as a stored "0" does.
    s.IsKelmoSite = s.DispType != QLatin1String("0") && s.DispType != kBlank;
    s.LineLeak = i16("LineLeak");
    s.Zorv = i16("Zorv");
    s.QEXD = i16("QEXD");
    s.WQEXD = i16("WQEXD");
    s.GEXD = i16("GEXD");
    s.dpx = i16("dpx");
    s.Liquid = i16("Liquid");
    s.Vapor = i16("Vapor");
    s.Groundwater = i16("Groundwater");
    s.TwoWire = i16("2-Wire");
    s.ThreeWire = i16("3-Wire");
    s.Universal = i16("Universal");
    s.Smart = i16("Smart");
    s.Vac = i16("Vac");
    s.ZSLD = i16("ZSLD");
    s.TankerLoad = i16("Tanker Load");
    s.QuickConnect = nonZero("QuickConnect");
    s.MassDensity = i32("MassDensity");
    s.ISD = nonZero("ISD");
    s.DPXThreshold = real(rs, QStringLiteral("DPX Threshold"), 0);
    s.SoftwareVersion = t("Software Version", kBlank);
    // Catches a stored single blank as well as a Null, which a default of "16" in the read would
    // not.
    if (s.SoftwareVersion == kBlank)
        s.SoftwareVersion = QStringLiteral("16");
    s.Units = t("Units", kBlank);
    s.Language = t("Language", kBlank);
    s.DateFormat = t("Date Format", kBlank);
    s.TimeFormat = t("Time Format", kBlank);
    s.SecurityEnabled = i16("Security Enabled");
    s.SecurityCode = t("Security Code", defaultSecurityCode());
    s.ConnectionType = t("Connection Type", kBlank);
    s.COMPort = t("COM Port", kBlank);
    s.DataSpeed = i32("Data Speed");
    s.ModemCOMPort = t("Modem COM Port", kBlank);
    s.ModemName = t("Modem Name", QString());
    s.ModemInit = t("Modem Init", QString());
    s.ModemSpeed = i32("Modem Speed");
    s.DataBits = t("Data Bits", QStringLiteral("7"));
    s.DataParity = t("Data Parity", QStringLiteral("0"));
    // Goes by the number at the start of the text: 0 is no parity, 1 odd, 2 even, and anything
    // above 2 is taken as 1. "2.5" rounds to 2 and gives even parity, while "3" ends up odd.
    // DataParity itself keeps the stored text.
    int parity = int(roundHalfEven(leadingNumber(s.DataParity)));
    if (parity > 2)
        parity = 1;
    s.ParityEnabled = parity == 1 || parity == 2;
    s.ParityOdd = parity == 1;
    s.DataStopBits = t("Data Stop Bits", QStringLiteral("1"));
    s.DialTone = i16("Dial Tone");
    s.DataDialPrefix = t("Data Dial Prefix", kBlank);
    s.DataDialNumber = t("Data Dial Number", kBlank);
    s.DataDialPostfix = t("Data Dial Postfix", kBlank);
    s.DataDialSwitch = t("Data Dial Switch", QString());
    s.InactivityTimeout = t("Inactivity Timeout", kBlank);
    s.InactivityTimeLimit = i16("Inactivity Time Limit");
    s.SessionTimeout = t("Session Timeout", kBlank);
    s.SessionTimeLimit = i16("Session Time Limit");
    s.CollectAdjustedDelivery = i16("Collect Adjusted Delivery");
    s.CollectAlarmHistory = i16("Collect Alarm History");
    s.CollectDPX = i16("Collect DPX");
    s.CollectCompliance = i16("Collect Compliance");
    s.CollectDelivery = i16("Collect Delivery");
    s.CollectInventory = i16("Collect Inventory");
    s.CollectLineLeakTest = i16("Collect Line Leak Test");
    s.CollectSensorTest = i16("Collect Sensor Test");
    s.CollectTankerLoad = i16("Collect Tanker Load");
    s.CollectTankSetup = i16("Collect Tank Setup");
    s.CollectTankTest = i16("Collect Tank Test");
    s.CollectDCAlarmHistory = i16("Collect DC Alarm History");
    s.CollectDCRegulatory = i16("Collect DC Regulatory");
    s.CollectDCFlow = i16("Collect DC Flow");
    s.CollectZorvSumpTest = i16("Collect Zorv Sump Test");
    s.StartupView = i16("StartupView");
    s.DPXOffset = real(rs, QStringLiteral("DPX Offset"), 0);
    s.Remove = i16("Remove");
    s.Left = i16("Left");
    s.Top = i16("Top");
    s.Width = i16("Width");
    s.Height = i16("Height");
    const std::optional<qint64> etx = integer(rs, QStringLiteral("SiteETXEnabled"), INT32_MIN, INT32_MAX);
    // Only -1 turns the stored codes on; a Null, a 0 or even a 1 takes the else branch.
    s.SiteETXEnabled = etx && *etx == -1;
    if (s.SiteETXEnabled) {
        s.SiteETXComputer1 = i16("SiteETXComputer1");
        s.SiteETXComputer2 = i16("SiteETXComputer2");
        s.ComputerETX = EndString(s.SiteETXComputer1, s.SiteETXComputer2);
        s.SiteETXDisplay1 = i16("SiteETXDisplay1");
        s.SiteETXDisplay2 = i16("SiteETXDisplay2");
        s.DisplayETX = EndString(s.SiteETXDisplay1, s.SiteETXDisplay2);
    } else {
        s.SiteETXComputer1 = 3;
        s.SiteETXComputer2 = 0;
        s.SiteETXDisplay1 = 3;
        s.SiteETXDisplay2 = 0;
        s.ComputerETX = EndString(3, 0);
        s.DisplayETX = EndString(3, 0);
    }
    s.SiteSetUpCollected = i16("Site Set Up Collected");
    s.TCPAddress = t("TCPAddress", QString());
    // The default replaces a Null, missing or unusable port; a stored 0 stays 0.
    s.TCPPort = i32("TCPPort", 10001);
}

// Copies one tank row into slot n of every array. n is used as an index unchecked, so it must lie
// in 0..32; the caller passes 1..32.
void readTankRow(const Recordset &rs, int n, SiteSetupRecord &s)
{
    TankSetupArrayTable &a = TankSetupArrays();
    auto colour = [&](const char *col) { return int32(rs, QString::fromLatin1(col), 0); };
    // Rounds to a whole number but keeps it as a double: 9999.5 becomes 10000, and so does
    // 10000.5, because halves go to the even neighbour. A value beyond 32 bits gives the default.
    auto whole = [&](const char *col, double def) {
        const std::optional<qint64> v = integer(rs, QString::fromLatin1(col), INT32_MIN, INT32_MAX);
        return v ? double(*v) : def;
    };
    a.TankColorFill[n] = colour("Color - Fill");
    a.TankColorLevel[n] = colour("Color - Level");
    a.TankColorEmpty[n] = colour("Color - Empty");
    a.TankColorOutline[n] = colour("Color - Outline");
    a.TankColorText[n] = colour("Color - Text");
    a.TankColorBackground[n] = colour("Color - Background");
    a.TankActiveFlag[n] = int16(rs, QStringLiteral("Active Flag"), 1);
    // The last active row wins, which is the highest active tank number only because the query
    // sorts by it: with tanks 1 and 5 active and 3 inactive, the result is 5, not 2.
    if (a.TankActiveFlag[n] == 2)
        s.TankCount = n;
    a.TankLabel[n] = text(rs, QStringLiteral("Label"), kBlank);
    a.TankCapacity[n] = whole("Capacity", 10000);
    a.TankMaxProduct[n] = whole("Max Product", 10000);
    a.TankHighProduct[n] = whole("High Product", 10000);
    a.TankOverfillLimit[n] = whole("Overfill Limit", 10000);
    a.TankDeliveryLimit[n] = whole("Delivery Limit", 10000);
    a.TankLowProduct[n] = whole("Low Product", 1000);
    a.TankDiameter[n] = whole("Diameter", 96);
    a.TankGraphicsStyle[n] = int16(rs, QStringLiteral("Graphics Style"), 10001);
    a.TankProfile[n] = int16(rs, QStringLiteral("Profile"), 0);
    a.TankThermalCoefficient[n] = real(rs, QStringLiteral("Thermal Coefficient"), 0);
}
}

namespace SiteSEtupADOR {
SiteSetupRecord LoadSiteSetup(qint32 siteId)
{
    SiteSetupRecord s;
    // Stays when no row is read. The other site fields then keep their start values, so TCPPort is
    // 0 and not the 10001 of a row with a Null port.
    s.SiteID = -99;
    {
        Recordset rs;
        if (OmbrixADODB::ExecuteSqlWRet(QStringLiteral("SELECT * FROM [Site Setup] WHERE [Site Id] = ?"), rs, {siteId})
            && !rs.eof())
            readSiteRow(rs, s);
    }
    Recordset tanks;
    if (OmbrixADODB::ExecuteSqlWRet(QStringLiteral("SELECT * FROM [Tank Setup Information] WHERE [Site Id] = ? "
                                                   "AND [Tank Number] BETWEEN 1 AND 32 ORDER BY [Tank Number]"),
                                    tanks, {siteId})) {
        for (tanks.moveFirst(); !tanks.eof(); tanks.moveNext()) {
            // The query already limits the range; this check also turns away a value that does not
            // convert, before it can become an array index.
            const std::optional<qint64> n = integer(tanks, QStringLiteral("Tank Number"), 1, 32);
            if (n)
                readTankRow(tanks, int(*n), s);
        }
    }
    if (s.TankCount > 32)
        s.TankCount = 32;
    return s;
}
}
