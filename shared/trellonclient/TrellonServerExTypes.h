/*
 * Fixes the numbers and names that both ends of the D-Bus link must share: enumerations, event ids
 * and bus names. Nothing here checks a value; because the enumerations have int as their
 * underlying type, a number outside the list can be held as it is. The enumerators are unscoped,
 * so they land in the global namespace and their prefixes keep them apart.
 */
#pragma once
// The enumerations of the TrellonServerEx contract (ICoTrellonServerExIntf.xml). Every one travels as
// a 32-bit integer (D-Bus "i"); these are the values the client and the server agree on.

enum TOleAbortStatus : int { oasAborted = 0, oasUnableToAbort = 1 };
// The values are written out so that moving or inserting a name cannot shift the others. A new
// unit would take the next free number, 8, and both ends need it.
enum TOleLength : int {
    olMeter = 0, olCentimeter = 1, olMillimeter = 2, olYard = 3, olFeet = 4, olInches = 5,
    olKilometers = 6, olMiles = 7
};
enum TOleVolume : int { ovGallons = 0, ovLiters = 1, ovImperialGallons = 2 };
enum TOlePressure : int { opPascals = 0, opAtmospheres = 1, opBar = 2, opPSI = 3, opTorr = 4 };
enum TOleTemperature : int { oteCelsius = 0, oteFahrenheit = 1, oteKelvin = 2 };
enum TOleCType : int { oCOM_PORT = 0, oIP = 1, oMODEM = 2 };
// Zero is a real choice here, no parity, and it is a listed value in the other Ole enumerations
// too; a zeroed field therefore reads as a valid value and not as unset.
enum TOleParity : int { optNone = 0, optOdd = 1, optEven = 2, optMark = 3, optSpace = 4 };
enum TOleEType : int {
    oetQV = 0, oetVARROW = 1, oetNRV5000 = 2, oetNRV9000 = 3, oetLQT = 4, oetHALVIX = 5,
    oetHALVIX1000 = 6, oetJQXM1 = 7, oetJQXM2 = 8, oetJQXM5 = 9
};
enum TOleArchiveType : int {
    oatLineLeakArchive = 0, oatDeliveryArchive = 1, oatTankLeakArchive = 2, oatInventoryArchive = 3,
    oatStatTankLeakArchive = 4, oatReconArchive = 5, oatDispensedArchive = 6, oatNozzleArchive = 7,
    oatAlarmsArchive = 8
};
enum TOleStatusType : int { ostAbortStatus = 0, ostCallStatus = 1, ostConfigStatus = 2, ostConnectStatus = 3 };
enum TOleCallStatus : int { ocrConnectionEstablished = 0, ocrConnectionFailed = 1 };
enum TOleConfigStatus : int { ocfConfigSend = 0, ocfConfigReceived = 1, ocfError = 2 };
// The numbers are no scale of progress: occConnected is 8, but occBusy at 9 and occDisconnected at
// 12 lie above it. Compare for equality, not by size.
enum TOleClientConnectStatus : int {
    occAborted = 0, occInvalidParameter = 1, occRetrying = 2, occDialing = 3, occInitializingModem = 4,
    occConnecting = 5, occCarrierDetect = 6, occProtocolConnect = 7, occConnected = 8, occBusy = 9,
    occTimedOut = 10, occNoAnswer = 11, occDisconnected = 12, occSocketError = 13,
    occResourceInUse = 14, occNoDialTone = 15, occInvalidResource = 16, occAlreadyConnected = 17,
    occHeartBeat = 18
};
enum TOleWaitForConnectEType : int { owcQV = 0, owcNotQV = 1 };

using AliasTOleAbortStatus = TOleAbortStatus;
using AliasTOleCType = TOleCType;
using AliasTOleParity = TOleParity;
using AliasTOleEType = TOleEType;
using AliasTOleArchiveType = TOleArchiveType;
using AliasTOleStatusType = TOleStatusType;
using AliasTOleCallStatus = TOleCallStatus;
using AliasTOleConfigStatus = TOleConfigStatus;
using AliasTOleClientConnectStatus = TOleClientConnectStatus;
using AliasTOleWaitForConnectEType = TOleWaitForConnectEType;

// Event dispatch ids of ICoTrellonServerExIntfEvents.
enum TrellonServerExEvent : int {
    // Ids start at 1, unlike the enumerations above, so 0 matches no event.
    evOnAbort = 1, evClearDefDataStore = 2, evOnArchiveDataAvail = 3, evOnCallReceived = 4,
    evOnConfigComplete = 5, evOnConnectStatus = 6, evOnDirectReturn = 7, evOnDirectZtReturn = 8,
    evOnStatusAvail = 9, evOnTerminalDataAvail = 10, evReadConfigDataStore = 11,
    evReadFieldDefDataStore = 12, evReadTableDefDataStore = 13, evReadTableDefNumTables = 14,
    evWriteConfigDataStore = 15, evWriteFieldDefDataStore = 16, evWriteTableDefDataStore = 17
};

// Names on the session bus.
namespace TrellonServerExBus {
inline constexpr const char *Interface = "ombrix.TrellonServerEx.ICoTrellonServerExIntf";
// TrellonServerExClient::start() passes this path to its proxy, so an object exported under
// another path would not be reached.
inline constexpr const char *ObjectPath = "/CoTrellonServerExIntf";
// The name a server started by the bus itself (from its service file) takes.
inline constexpr const char *ClassName = "ombrix.TrellonServerEx.CoTrellonServerExIntf";
// The error of a call that failed inside the server (E_UNEXPECTED); its message is the description.
inline constexpr const char *ErrorUnexpected = "ombrix.TrellonServerEx.Error.Unexpected";
inline constexpr const char *ErrorAccessDenied = "ombrix.TrellonServerEx.Error.NotYourObject";
inline constexpr const char *ErrorAdviseLimit = "ombrix.TrellonServerEx.Error.AdviseLimit";
}
