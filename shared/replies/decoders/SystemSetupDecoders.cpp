// The console's identification, features, units, headers, shift times and set-up texts.
#include "SystemSetupDecoders.h"
#include "DecodeLog.h"
#include "ConsoleSetupModel.h"
#include "DecodingContext.h"
#include "SiteSEtupADOR.h"
#include "SiteSetupRecord.h"
#include "SiteSetupSetters.h"
#include "utilities.h"

namespace decoders {
namespace system {
namespace {
namespace u = utilities;

// Decodes the console's own set-up from fixed 1-based positions or, in ParseSoftwareVersion, by
// taking counted fields off the front of a copy. Values go into the shared CurrentSite() record or
// consoleSetupModel(), and the Save writers are called once the record is changed. Identification
// and features meet in EquipmentType: ParseFeatureBits switches it between "1" and "0", and
// ParseSystemRevision keeps a "0" unless the reply's numbers select another type. Where a
// displayFlag is passed, false leaves the site record unchanged.
QString latin1(const QByteArray &b) { return QString::fromLatin1(b); }

// Changes the record only, so callers follow it with SaveEquipmentType. The derivation runs after
// the new type is in place because it works from that type.
void setType(const char *type)
{
    SiteSetupRecord &s = CurrentSite();
    s.EquipmentType = QString::fromLatin1(type);
    s.deriveFromEquipmentType();
}

// A text of digits (blanks around allowed) as a whole number; false for anything else.
bool wholeDigits(const QString &text, qint64 &value)
{
    const QString t = text.trimmed();
    if (t.isEmpty()) return false;
    bool ok = false;
    value = t.toLongLong(&ok);
    return ok;
}

// The site's Language as a number. A site that never had one (blank) counts 0; any other text
// that is not a number ends the decoding.
qint64 languageNumber()
{
    const QString &l = CurrentSite().Language;
    if (l.trimmed().isEmpty()) return 0;
    qint64 v = 0;
    if (!wholeDigits(l, v)) throw u::FieldError("language is not a number");
    return v;
}

// 1-based position of the first "&&" from `from`; 0 when there is none.
qint32 findDoubleAmp(const QByteArray &reply, qint32 from = 1)
{
    const qsizetype i = reply.indexOf("&&", from - 1);
    return i < 0 ? 0 : qint32(i + 1);
}

void setHeader(qint16 number, const QString &h)
{
    SiteSetupRecord &s = CurrentSite();
    switch (number) {
    case 1: s.Header1 = h; break;
    case 2: s.Header2 = h; break;
    case 3: s.Header3 = h; break;
    case 4: s.Header4 = h; break;
    default: break;
    }
}

void parseUnits(bool displayFlag, const QByteArray &reply, int languageWidth, bool is517)
{
    try {
        // Read before the record is overwritten, to detect a change at the end. A held language
        // that is not a number throws here, before any member is touched.
        const qint64 l0 = languageNumber();
        UnitsMembers &m = consoleSetupModel().units;
        m.UnitsCode = u::IntField(reply, 18, 1);
        m.LanguageCode = u::IntField(reply, 19, languageWidth);
        SiteSetupRecord &s = CurrentSite();
        if (displayFlag) {
            s.Units = QString::number(m.UnitsCode);
            s.Language = QString::number(m.LanguageCode);
        }
        if (is517) m.LanguageAndUnits = {m.LanguageCode, m.UnitsCode};
        dbutil::SaveUnits();
        // Numbers are compared, not texts, so going from blank to "0" is no change. With
        // displayFlag false the record was not written, and no reload is asked for.
        if (l0 != languageNumber()) {
            dbutil::SaveLanguage(); // the reload that follows reads the language from the row
            m.bReloadSiteSetup = true;
        }
    } catch (...) {
        replies::LogDecodeFailure(__func__);
    }
}

void parseDpxValue(const QByteArray &reply, bool threshold)
{
    try {
        double v = 0;
        u::ReadHexSingle(reply, 18, v);
        if (threshold) {
            CurrentSite().DPXThreshold = v;
            dbutil::SaveDPXThreshold();
        } else {
            CurrentSite().DPXOffset = v;
            dbutil::SaveDPXOffset();
        }
    } catch (...) {
        replies::LogDecodeFailure(__func__);
    }
}
} // namespace

void ParseSystemRevision(const QByteArray &reply, qint32 endPosition)
{
    (void)endPosition;
    try {
        IdentificationMembers &id = consoleSetupModel().identification;
        const QByteArray text1 = u::Mid(reply, 18, 24);
        id.ConsoleRevisionText1 = latin1(text1);
        id.ConsoleRevisionText2 = latin1(u::Mid(reply, 42, 24));

        // p covers six digits and d is the fourth of them: for "346415" p is 346415 and d is 4,
        // which gives type "2".
        const qint32 p = u::LongField(text1, 11, 6);
        const qint32 d = u::LongField(text1, 14, 1);
        const qint32 v = u::LongField(text1, 18, 3);
        const quint8 r = u::CharCodeAt(text1, 22);

        SiteSetupRecord &s = CurrentSite();
        if (p == 349783 || p == 349849 || p == 349820 || p == 349850 || p == 349792) {
            setType(p == 349792 ? "C" : (p == 349820 || p == 349850) ? "D" : "3");
            SiteSEtupADOR::ResetSiteFeatures();
        } else if (d == 4) {
            setType("2");
        } else if (s.EquipmentType != QLatin1String("0")) {
            // ParseFeatureBits turns type "1" into "0" when bit 0x10 is set; a "0" is kept here,
            // since writing "1" would undo that.
            setType("1");
        }
        dbutil::SaveEquipmentType();

        qint64 f = 0;
        const QString &t = s.EquipmentType;
        // The type settled above decides how the number is cut: with v = 127, types D, 3 and C
        // give 127, while p = 330276 gives 27. For p = 346415 the last two digits count, 15.
        if (t == QLatin1String("D") || t == QLatin1String("3") || t == QLatin1String("C")) {
            f = v;
        } else if (p == 330276 || p == 612760 || p == 612979 || p / 1000 == 349) {
            f = v % 100;
        } else if (p / 1000 == 346) {
            f = p % 100;
        } else {
            // An unlisted number keeps the numeric part of the version already held; only the
            // character r comes from this reply.
            f = qint64(u::DecimalValue(s.SoftwareVersion.toLatin1()));
        }
        s.SoftwareVersion = QString::number(f) + QChar(char16_t(r));
        dbutil::SaveSoftwareVersion();
    } catch (...) {
        replies::LogDecodeFailure(__func__);
    }
}

void ParseSystemFeatures905(const QByteArray &reply, qint32 endPosition)
{
    (void)endPosition;
    try {
        SiteSetupRecord &s = CurrentSite();
        // n counts two-character fields that begin at 68, so the seventh is at 80 and the eleventh
        // at 88. Testing n first keeps fields that were not sent from being read.
        const qint16 n = u::HexFieldValue(reply, 66, 2);
        s.TankerLoad = (n >= 7 && u::IntField(reply, 80, 2) == 1) ? -1 : 0;
        dbutil::SaveTankerLoadEnabled();
        s.ISD = n > 10 && u::IntField(reply, 88, 2) == 1;
        dbutil::SaveISDEnabled();
    } catch (...) {
        replies::LogDecodeFailure(__func__);
    }
}

void ParseSoftwareVersion(const QByteArray &reply, qint32 endPosition)
{
    (void)endPosition;
    try {
        SiteSetupRecord &s = CurrentSite();
        // Works on a copy, since each routine removes what it reads from the front. Control
        // characters go first, as the counts of 6 and 10 below hold only without them.
        QByteArray w = reply;
        StripControlChars(w);
        DropChars(1, 6, w);  // the echo
        DropChars(1, 10, w); // the date
        // Two hexadecimal digits give the length: "06346015" yields "346015", which is above
        // 342003 and makes the type "E".
        const QByteArray version = ReadCountedText(w, 2);
        s.SoftwareVersion = latin1(version);
        if (u::DecimalValue(version.left(6)) > 342003) setType("E");
        // Saved before the lists below are read, so a list cut short still leaves the version and
        // type stored.
        dbutil::SaveSoftwareVersion();
        dbutil::SaveEquipmentType();

        // This text and the n entries after it, each two characters and a counted text, are read
        // just to reach the list of m codes.
        ReadCountedText(w, 2);
        const qint16 n = TakeHexByte(2, w);
        for (int i = 0; i < n; ++i) {
            DropChars(1, 2, w);
            ReadCountedText(w, 2);
        }
        const qint16 m = TakeHexByte(2, w);
        for (int i = 0; i < m; ++i) {
            const qint16 code = TakeHexByte(2, w);
            // The codes are hexadecimal in the reply, so 12 is "0C" and 9 to 11 are "09" to "0B".
            // They only switch on; a missing code clears nothing.
            if (code == 12) s.dpx = -1;
            if (code == 9 || code == 10 || code == 11) s.QEXD = -1;
        }
        dbutil::SaveDPXEnabled();
    } catch (...) {
        replies::LogDecodeFailure(__func__);
    }
}

void ParseFeatureBits(bool displayFlag, const QByteArray &reply, qint32 endPosition)
{
    (void)endPosition;
    try {
        // A reply of 33 characters or fewer counts as 0, which switches the features below off.
        // With "30" at position 20, bits 0x10 and 0x20 are both set.
        const qint16 byte2 = reply.size() - 17 <= 16 ? 0 : u::HexFieldValue(reply, 20, 2);
        if (!displayFlag) return;
        SiteSetupRecord &s = CurrentSite();
        FeatureMembers &f = consoleSetupModel().features;
        if (byte2 & 0x10) {
            s.dpx = -1;
            f.HasVarianceAnalysis = true;
            if (s.EquipmentType == QLatin1String("1")) {
                setType("0");
                dbutil::SaveEquipmentType();
            }
        } else {
            s.dpx = 0;
            f.HasVarianceAnalysis = false;
            if (s.EquipmentType == QLatin1String("0")) {
                setType("1");
                dbutil::SaveEquipmentType();
            }
        }
        dbutil::SaveDPXEnabled();
        f.HasFuelManagement = (byte2 & 0x20) != 0;
    } catch (...) {
        replies::LogDecodeFailure(__func__);
    }
}

void ParseDPXThreshold(const QByteArray &reply, qint32 endPosition, qint16 functionCode)
{
    (void)endPosition; (void)functionCode;
    parseDpxValue(reply, true);
}

void ParseDPXOffset(const QByteArray &reply, qint32 endPosition, qint16 functionCode)
{
    (void)endPosition; (void)functionCode;
    parseDpxValue(reply, false);
}

void ParseShiftTimes(const QByteArray &reply)
{
    try {
        if (reply.isEmpty() || parser::ParseSiteID() == 0) return;
        const QString shift = latin1(u::Mid(reply, 7, 1));
        QString t = latin1(u::Mid(reply, 18, 4));
        qint64 digits = 0;
        const bool numeric = t != QLatin1String("EE00") && wholeDigits(t, digits);
        // Text that is not a number, "EE00" included, is stored as "D", the mark by which the
        // shift inventory decoder sees a shift as not in use.
        if (!numeric) t = QStringLiteral("D");
        const int n = shift.toInt();
        if (shift.size() == 1 && n >= 1 && n <= 8) {
            ShiftTime &st = consoleSetupModel().shifts.ShiftTimeSettings[n];
            st.Enabled = numeric;
            // The model keeps the four digits, such as "0600"; the colon is put in afterwards, so
            // the writer gets "06:00".
            st.Time = t;
        }
        if (numeric) t = t.left(2) + QLatin1Char(':') + t.right(2);
        dbutil::SaveShiftTime(parser::ParseSiteID(), shift, t);
    } catch (...) {
        replies::LogDecodeFailure(__func__);
    }
}

void ParseHvbText790(const QByteArray &reply, qint32 endPosition, qint16 functionCode)
{
    (void)endPosition; (void)functionCode;
    if (reply.isEmpty() || parser::ParseSiteID() == 0) return;
    // Without "&&" p is 0 and the text held before stays. With "&&" at 25 this takes the seven
    // characters at 18 to 24.
    const qint32 p = findDoubleAmp(reply, 18);
    if (p > 20) consoleSetupModel().shifts.HvbText790 = latin1(u::Mid(reply, 18, p - 18));
}

void ParseHvbText792(const QByteArray &reply, qint32 endPosition, qint16 functionCode)
{
    (void)endPosition; (void)functionCode;
    if (reply.isEmpty() || parser::ParseSiteID() == 0) return;
    const qint32 p = findDoubleAmp(reply, 18);
    // Starts two characters later than ParseHvbText790: with "&&" at 25 it takes five characters,
    // 20 to 24.
    if (p > 20) consoleSetupModel().shifts.HvbText792 = latin1(u::Mid(reply, 20, p - 20));
}

void ParseShiftSetting793(const QByteArray &reply, qint32 endPosition, qint16 functionCode)
{
    (void)endPosition; (void)functionCode;
    if (reply.isEmpty() || parser::ParseSiteID() == 0) return;
    consoleSetupModel().shifts.DpxShiftSetting = latin1(u::Mid(reply, 18, 4));
}

void ParseHeaderLine(bool displayFlag, const QByteArray &reply, qint32 endPosition, qint16 item)
{
    try {
        // endPosition is one past the text, hence the length endPosition - 18. At 18 the text is
        // empty and becomes one blank below; at 17 or less the header is left alone.
        if (item < 1 || item > 4 || endPosition <= 17) return;
        QString h = latin1(u::Mid(reply, 18, endPosition - 18));
        if (h == QLatin1String("ERROR") || h.trimmed().isEmpty()) h = QStringLiteral(" ");
        if (!displayFlag) return;
        setHeader(item, h);
        dbutil::SaveHeaders();
    } catch (...) {
        replies::LogDecodeFailure(__func__);
    }
}

void ParseSystemUnits(bool displayFlag, const QByteArray &reply, qint32 endPosition)
{
    (void)endPosition;
    parseUnits(displayFlag, reply, 1, false);
}

void ParseSystemUnits517(bool displayFlag, const QByteArray &reply, qint32 endPosition)
{
    (void)endPosition;
    parseUnits(displayFlag, reply, 2, true);
}

void ParseSystemType50F(const QByteArray &reply, qint32 endPosition)
{
    (void)endPosition;
    try {
        UnitsMembers &m = consoleSetupModel().units;
        const qint16 c = u::IntField(reply, 18, 2);
        m.SystemDateTimeFormat = c;
        // Codes 4, 5 and 6 set the 24-hour flag; any other code clears it.
        m.bTime24Hour = c == 4 || c == 5 || c == 6;
    } catch (...) {
        replies::LogDecodeFailure(__func__);
    }
}

void ParseM2Header(bool displayFlag, const QByteArray &reply, qint32 endPosition, qint16 item)
{
    (void)item;
    try {
        for (qint16 n = 1; n <= 4; ++n) {
            // The lines start at 62, 82, 102 and 122. One that starts past the end stops the loop,
            // and the headers from there on keep their text.
            const qint32 start = 62 + 20 * (n - 1);
            if (start > endPosition) break;
            QString line = latin1(u::Mid(reply, start, 20)).trimmed();
            if (line == QLatin1String("ERROR")) line = QStringLiteral(""); // empty, stored as such
            if (displayFlag) {
                setHeader(n, line);
                dbutil::SaveHeaders();
            }
        }
    } catch (...) {
        replies::LogDecodeFailure(__func__);
    }
}

void ParseM2Identification(const QByteArray &reply, qint32 endPosition)
{
    (void)endPosition;
    try {
        IdentificationMembers &id = consoleSetupModel().identification;
        SiteSetupRecord &s = CurrentSite();
        id.ConsoleRevisionText1 = latin1(u::Mid(reply, 5, 6));
        s.SoftwareVersion = latin1(u::Mid(reply, 11, 2));
        dbutil::SaveSoftwareVersion();
        setType("B");
        dbutil::SaveEquipmentType();

        if (!parser::context().bNotJqxConsole) {
            // The site record holds what the row holds, so the next save of the units does not
            // put the old value back.
            s.Units = s.SoftwareVersion.endsWith(QLatin1Char('3')) ? QStringLiteral("2") : QStringLiteral("1");
            dbutil::SaveUnits();
        }
        // An empty version gives a null QChar, which matches none of the digits. A version "13"
        // sets the flag through its "1", while its "3" selects units "2" above when bNotJqxConsole
        // is false.
        const QChar first = s.SoftwareVersion.isEmpty() ? QChar() : s.SoftwareVersion.at(0);
        if (first == QLatin1Char('0') || first == QLatin1Char('1') || first == QLatin1Char('5') || first == QLatin1Char('6'))
            id.M2VersionGroupFlag = true;
    } catch (...) {
        replies::LogDecodeFailure(__func__);
    }
}

}
}
