#pragma once
#include <QString>
#include <QtGlobal>

// The in-memory form of one [Site Setup] row, with the values derived from it while it loads.
// Value semantics. A record that was never loaded holds 0, false and empty texts.
// Feature and Collect flags hold -1 (yes) or 0 (no).
struct SiteSetupRecord {
    qint32 SiteID = 0; // -99 when no row was loaded
    qint32 CollectionTypeId = 0;
    QString Header1, Header2, Header3, Header4;
    QString Label;
    QString EquipmentType; // EquipmentTypeCode
    QString DispType;
    bool IsComputerFormat = false;
    bool IsJQXM1Family = false;
    bool IsNotJQXM1N = false;
    bool IsKelmoSite = false;
    bool IsServerSite = false;
    bool QuickConnect = false;
    qint32 MassDensity = 0;
    bool ISD = false;
    int LineLeak = 0;
    int QEXD = 0;
    int WQEXD = 0;
    int GEXD = 0;
    int dpx = 0;
    int Liquid = 0;
    int Vapor = 0;
    int Groundwater = 0;
    int TwoWire = 0;
    int ThreeWire = 0;
    int Universal = 0;
    int Smart = 0;
    int Vac = 0;
    int ZSLD = 0;
    int Zorv = 0;
    double DPXThreshold = 0;
    QString SoftwareVersion;
    QString Units;
    QString Language;
    QString DateFormat;
    QString TimeFormat;
    int SecurityEnabled = 0;
    QString SecurityCode;
    QString ConnectionType; // "1" serial, "2" modem, "3" TCP/IP
    QString COMPort;
    qint32 DataSpeed = 0;
    QString ModemCOMPort;
    QString ModemName;
    QString ModemInit;
    qint32 ModemSpeed = 0;
    QString DataBits;
    QString DataParity;
    bool ParityEnabled = false;
    bool ParityOdd = false;
    QString DataStopBits;
    int DialTone = 0;
    QString DataDialPrefix;
    QString DataDialNumber;
    QString DataDialPostfix;
    QString DataDialSwitch;
    QString InactivityTimeout;
    int InactivityTimeLimit = 0;
    QString SessionTimeout;
    int SessionTimeLimit = 0;
    int CollectAdjustedDelivery = 0;
    int CollectAlarmHistory = 0;
    int CollectDPX = 0;
    int CollectCompliance = 0;
    int CollectDelivery = 0;
    int CollectInventory = 0;
    int CollectLineLeakTest = 0;
    int CollectSensorTest = 0;
    int CollectTankerLoad = 0;
    int CollectTankSetup = 0;
    int CollectTankTest = 0;
    int CollectDCAlarmHistory = 0;
    int CollectDCRegulatory = 0;
    int CollectDCFlow = 0;
    int CollectZorvSumpTest = 0;
    int StartupView = 0;
    int Remove = 0;
    double DPXOffset = 0;
    int TankCount = 0; // highest active tank number, at most 32
    int Left = 0;
    int Top = 0;
    int Width = 0;
    int Height = 0;
    bool SiteETXEnabled = false;
    int SiteETXComputer1 = 0;
    int SiteETXComputer2 = 0;
    int SiteETXDisplay1 = 0;
    int SiteETXDisplay2 = 0;
    QString ComputerETX; // end string of computer-format replies
    QString DisplayETX;  // end string of display-format and set replies
    QString ExpectedETX; // set by the request engine before each command; empty after a load
    int SiteSetUpCollected = 0;
    int TankerLoad = 0;
    QString TCPAddress;
    qint32 TCPPort = 0;

    // Sets the derived console-type fields from EquipmentType, as the loader does after [Type].
    void deriveFromEquipmentType();
};

// The end string of one or two character codes (a second code of 0 adds nothing).
QString EndString(int code1, int code2);

// The name the site properties dialog shows for an EquipmentTypeCode ("" for an unknown code).
QString EquipmentTypeName(const QString &code);

// The site the program works on.
SiteSetupRecord &CurrentSite();
