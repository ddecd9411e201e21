// The JQX-M1 family's single-value set-up replies into the console setup model.
#include "JQXM1SetUpCommands.h"
#include "JQXM1Fields.h"

namespace decoders {
namespace JQXM1SetUpCommands {
using namespace fields;

// The date text is ten characters from position 18, where the values of the replies below begin as
// well. The fields sit at fixed places, so the end position goes unused.
void ParseSystemDateTime(const QByteArray &reply, qint32)
{
    trapped([&] { model().ConsoleDateTime = utilities::ParseResponseDate(utilities::Mid(reply, 18, 10)); });
}

// The digit is read before the model is assigned, so a bad field leaves the old setting; a blank
// one is stored as 0.
void ParsePrinter50C(const QByteArray &reply, qint32) { trapped([&] { model().PrinterPageEject = number(reply, 18, 1); }); }
void ParseTemperature50D(const QByteArray &reply, qint32) { trapped([&] { model().PrintTCVolume = number(reply, 18, 1); }); }

void ParseTemperature50E(const QByteArray &reply, qint32)
{
    trapped([&] {
        double v = 0;
        // The length is checked first so that a reply cut off inside the value raises an error and
        // the model keeps its old temperature.
        if (utilities::Mid(reply, 18, 8).size() != 8) throw utilities::FieldError("missing value");
        utilities::ReadHexSingle(reply, 18, v);
        model().TCReferenceTemperature = v;
    });
}

// Any digit other than 0 switches the report on.
void ParseAutoPrint511(const QByteArray &reply, qint32) { trapped([&] { model().AutoPrintShiftReports = number(reply, 18, 1) != 0; }); }
void ParseAutoPrint512(const QByteArray &reply, qint32) { trapped([&] { model().AutoPrintDayCloseReports = number(reply, 18, 1) != 0; }); }
void ParseAutoPrint544(const QByteArray &reply, qint32) { trapped([&] { model().AutoPrintDeliveryReports = number(reply, 18, 1) != 0; }); }
void ParseEuroProtocol514(const QByteArray &reply, qint32) { trapped([&] { model().HProtocolFormat = number(reply, 18, 1); }); }
void ParseDaylightSavingSwitch(const QByteArray &reply, qint32) { trapped([&] { model().DaylightSavingEnabled = number(reply, 18, 1); }); }
void ParseEuroProtocol51F(const QByteArray &reply, qint32) { trapped([&] { model().EuroProtocolPrefix = number(reply, 18, 1); }); }

void ParseDaylightSaving(const QByteArray &reply, qint32)
{
    trapped([&] {
        // Position 7, inside the header, tells which rule the reply carries: "1" is the start, any
        // other character the end.
        DaylightSavingRule &r = utilities::Mid(reply, 7, 1) == "1" ? model().DaylightSavingStart : model().DaylightSavingEnd;
        // The rule is changed in place, field by field: "03210200" gives month 3, week 2, day 1,
        // 02:00. An error at the hour leaves the new month, week and day beside the old hour and
        // minute.
        r.Month = number(reply, 18, 2);
        r.Week = number(reply, 20, 1);
        r.DayOfWeek = number(reply, 21, 1);
        r.Hour = number(reply, 22, 2);
        r.Minute = number(reply, 24, 2);
    });
}

void ParseAlarmRelay(const QByteArray &reply, qint32) { trapped([&] { model().AlarmRelay = number(reply, 18, 2); }); }
void ParseDPXReport795(const QByteArray &reply, qint32) { trapped([&] { model().DPXReportPeriod = number(reply, 18, 2); }); }
void ParseDPXReport796(const QByteArray &reply, qint32) { trapped([&] { model().DPXReportDays = number(reply, 18, 2); }); }
// The sense is inverted here: 1 stores false, and any other number, 0 and blanks included, stores
// true.
void ParseDPXReport797(const QByteArray &reply, qint32) { trapped([&] { model().DPXThresholdAlarm = number(reply, 18, 2) != 1; }); }
void ParseTankSetup60B(const QByteArray &reply, qint32) { trapped([&] { model().StickHeightOffset = number(reply, 18, 1); }); }
void ParseEuroProtocol633(const QByteArray &reply, qint32) { trapped([&] { model().LeakTestFormat = number(reply, 18, 1); }); }

void ParseCommPort881(const QByteArray &reply, qint32)
{
    trapped([&] {
        JQXM1Members &m = model();
        // Five digits can pass 32767, the limit of number(), so a rate such as 57600 needs
        // number32(). Unlike number(), it rejects a field of blanks.
        m.CommBaudRate = number32(reply, 18, 5);
        m.CommParity = number(reply, 23, 1);
        // Stop bits come before data bits: "09600118002" gives 9600, parity 1, 1 stop bit, 8 data
        // bits, dial type 0 and 2 rings.
        m.CommStopBits = number(reply, 24, 1);
        m.CommDataBits = number(reply, 25, 1);
        m.ModemDialType = number(reply, 26, 1);
        m.ModemAnswerOnRings = number(reply, 27, 2);
    });
}

void ParseLanguage(const QByteArray &reply, qint32) { trapped([&] { model().SerialLanguage = number(reply, 18, 2); }); }
void ParseCommPort884(const QByteArray &reply, qint32) { trapped([&] { model().CommHandshaking = number(reply, 18, 1); }); }
void ParseModem885(const QByteArray &reply, qint32) { trapped([&] { model().ModemType = number(reply, 18, 2); }); }
// The text is stored as it comes, without trimming, so padding blanks stay in the string.
void ParseAdvancedComm886(const QByteArray &reply, qint32) { trapped([&] { model().ModemDialInString = text(reply, 18, 20); }); }
void ParseCommType(const QByteArray &reply, qint32) { trapped([&] { model().CommType = number(reply, 18, 1); }); }
void ParsePrinter88B(const QByteArray &reply, qint32) { trapped([&] { model().PrinterLanguage = number(reply, 18, 1); }); }
void ParseAdvancedComm88C(const QByteArray &reply, qint32) { trapped([&] { model().ModemDialOutString = text(reply, 18, 20); }); }

}
}
