/*
 * Reads settings as text, converts them and puts defaults in place of missing or unusable ones.
 * The getters go through read and write, which fix the application key, except IsCommVerbose,
 * which uses the running program's name. Some getters store the default they return, others leave
 * the store untouched. LoadDefaultCharset sets the shared LanguageCode and UseLocalFont, so it has
 * to run before code that relies on them.
 */
#include "GeneralSettings.h"
#include "GeneralFonts.h"
#include "OmbrixADODB.h"
#include "Paths.h"
#include "SettingsStore.h"
#include "SoftVer.h"
#include <QLocale>
#include <QRegularExpression>
#include <cmath>
#include <limits>

namespace {
const QString kApp = SettingsStore::kApp;
const QString kSystem = QStringLiteral("System");
const QString kModem = QStringLiteral("Modem");
const QString kVorn = QStringLiteral("Vorn");
// A marker default that no stored text equals: tells "missing" apart from a stored value.
const QString kMissing = QStringLiteral("\x01missing");

QString read(const QString &section, const QString &key, const QString &fallback = QString())
{
    return SettingsStore::GetSetting(kApp, section, key, fallback);
}

void write(const QString &section, const QString &key, const QString &value)
{
    SettingsStore::SaveSetting(kApp, section, key, value);
}

// Missing or empty text: `fallback` is written and returned.
QString textWithDefault(const QString &section, const QString &key, const QString &fallback)
{
    // An empty stored text cannot be told from a missing one here, so both are overwritten.
    const QString v = read(section, key);
    if (!v.isEmpty())
        return v;
    write(section, key, fallback);
    return fallback;
}

bool inRange(qint64 v, qint64 lo, qint64 hi) { return v >= lo && v <= hi; }
}

namespace General {
qint16 LanguageCode = 0;
bool UseLocalFont = false;

bool isNumeric(const QString &text)
{
    bool ok = false;
    QLocale::c().toDouble(text.trimmed(), &ok);
    return ok;
}

std::optional<qint64> asInteger(const QString &text)
{
    bool ok = false;
    const double v = QLocale::c().toDouble(text.trimmed(), &ok);
    // The limit lies just under the largest qint64 (about 9.22e18), so the cast below cannot
    // overflow. NaN would pass the comparison, hence the separate test for finite values.
    if (!ok || !std::isfinite(v) || std::fabs(v) > 9.2e18)
        return std::nullopt;
    return qint64(std::nearbyint(v)); // halves to even, as the original conversion rounds
}

double numericValue(const QString &text)
{
    // Takes the longest number at the front after optional blanks: "12abc" gives 12, "1.5e2x"
    // gives 150, "abc" gives 0.
    static const QRegularExpression re(QStringLiteral("^\\s*([+-]?(\\d+\\.?\\d*|\\.\\d+)([eE][+-]?\\d+)?)"));
    const QRegularExpressionMatch m = re.match(text);
    if (!m.hasMatch())
        return 0;
    return QLocale::c().toDouble(m.captured(1));
}

std::optional<bool> asTruthValue(const QString &text)
{
    const QString t = text.trimmed();
    if (t.compare(QStringLiteral("True"), Qt::CaseInsensitive) == 0)
        return true;
    if (t.compare(QStringLiteral("False"), Qt::CaseInsensitive) == 0)
        return false;
    bool ok = false;
    const double v = QLocale::c().toDouble(t, &ok);
    if (!ok)
        return std::nullopt;
    // Any number other than zero is true, so "0.5" and "-1" are too.
    return v != 0;
}

bool GetZtTraceGrowthLimited()
{
    // An unreadable text counts as True, and nothing is written back.
    return asTruthValue(read(kSystem, QStringLiteral("GetZtTraceGrowthLimited"), QStringLiteral("True"))).value_or(true);
}

QString GetWaitBeforeSendingSeconds()
{
    return textWithDefault(kModem, QStringLiteral("WaitBeforeSending_Seconds"), QStringLiteral("3"));
}

qint32 GetXMLDownloadTimeOut()
{
    const QString key = QStringLiteral("XMLDownloadTimeOut");
    const auto v = asInteger(read(kVorn, key, QStringLiteral("0")));
    // Zero is also what a missing value reads as, so a stored 0 is replaced by 20 like an
    // unreadable or too large number.
    if (v && *v != 0 && inRange(*v, std::numeric_limits<qint32>::min(), std::numeric_limits<qint32>::max()))
        return qint32(*v);
    write(kVorn, key, QStringLiteral("20"));
    return 20;
}

bool GetCallGetConfig()
{
    const QString key = QStringLiteral("CallGetConfig");
    const QString text = read(kVorn, key, QStringLiteral("Not Here"));
    const auto v = asTruthValue(text);
    // Missing and unreadable texts both end in False being stored; a readable one is returned
    // without a write.
    if (text != QStringLiteral("Not Here") && v)
        return *v;
    write(kVorn, key, QStringLiteral("False"));
    return false;
}

qint32 GetKelmoJQXPort()
{
    // A missing value reads as empty text, which is no number, so the default port is returned. It
    // is not stored.
    const auto v = asInteger(read(kVorn, QStringLiteral("KelmoJQXPort")));
    if (v && inRange(*v, std::numeric_limits<qint32>::min(), std::numeric_limits<qint32>::max()))
        return qint32(*v);
    return 61050;
}

QString GetConnectTimeout() { return textWithDefault(kSystem, QStringLiteral("ConnectTimeout"), QStringLiteral("60")); }

QString GetConnectTimeoutIP() { return textWithDefault(kSystem, QStringLiteral("ConnectTimeoutIP"), QStringLiteral("30")); }

qint16 GetRetryInterval()
{
    const QString key = QStringLiteral("RetryInterval");
    const QString text = read(kSystem, key);
    if (!text.isEmpty()) {
        // The leading number is enough: "120 s" gives 120. The range test comes before the cast,
        // so 40000 is replaced by 900 and does not wrap.
        const double v = std::nearbyint(numericValue(text));
        if (v >= -32768 && v <= 32767)
            return qint16(v);
    }
    write(kSystem, key, QStringLiteral("900"));
    return 900;
}

qint16 GetCommPacketTimeout()
{
    const QString key = QStringLiteral("CommPacketTimeout");
    QString text = read(kSystem, key, QStringLiteral("3"));
    if (!isNumeric(text))
        text = QStringLiteral("3");
    qint64 v = asInteger(text).value_or(3);
    // Tested after rounding: "0.4" becomes 0 and therefore 3, while "7.6" becomes 8.
    if (v <= 0 || v > 32767)
        v = 3;
    // Written on every call, which also turns a stored text such as "7.6" into the whole number in
    // use.
    write(kSystem, key, QString::number(v));
    return qint16(v);
}

QString GetModemInitString()
{
    const QString key = QStringLiteral("ModemInitString1.10");
    QString text = read(kSystem, key);
    if (text.isEmpty()) {
        text = QStringLiteral("V1E0X4&C1&D2Q0S7=90");
        write(kSystem, key, text);
    }
    if (!text.contains(QStringLiteral("AT")))
        return text;
    // Searching afresh after each removal also catches an "AT" that the removal itself joins:
    // "AATT" becomes "AT", then empty. The match is case-sensitive.
    for (int at; (at = text.indexOf(QStringLiteral("AT"))) >= 0;)
        text.remove(at, 2);
    write(kSystem, key, text);
    return text;
}

bool IsSingleSiteConfigured()
{
    const QString key = QStringLiteral("SingleSiteConfigured");
    const QString text = read(kSystem, key, kMissing);
    if (text == QStringLiteral("1"))
        return true;
    // A missing value arrives as the marker and is set to "0", as is any text other than "0" and
    // "1".
    if (text != QStringLiteral("0"))
        write(kSystem, key, QStringLiteral("0"));
    return false;
}

bool IsKelmoSimulated()
{
    return asTruthValue(read(kSystem, QStringLiteral("KelmoSimulated"), QStringLiteral("False"))).value_or(false);
}

bool IsCommVerbose()
{
    const QString app = Paths::programName();
    const QString section = QStringLiteral("debug"), key = QStringLiteral("Comm Verbose");
    QString text = SettingsStore::GetSetting(app, section, key);
    if (text.isEmpty()) {
        text = QStringLiteral("True");
        SettingsStore::SaveSetting(app, section, key, text);
    }
    // The default is stored for an empty value only; an unreadable text counts as True but stays
    // as it is.
    return asTruthValue(text).value_or(true);
}

bool LoadDefaultCharset(bool mayOpenDatabase)
{
    const QString key = QStringLiteral("defaultCharset");
    const QString text = read(kSystem, key);
    const double stored = std::nearbyint(numericValue(text));
    // The test for empty text is needed because numericValue turns it into 0, which would pass as
    // a valid language code.
    if (!text.isEmpty() && stored >= -32768 && stored <= 32767) {
        LanguageCode = qint16(stored);
    } else {
        // Leaving here or at the next false keeps LanguageCode and UseLocalFont at their former
        // values.
        if (!mayOpenDatabase && !OmbrixADODB::IsOpen())
            return false;
        SoftVer::GetLanguage();
        const auto v = asInteger(SoftVer::ProductLanguage);
        if (!v || !inRange(*v, -32768, 32767))
            return false;
        LanguageCode = qint16(*v);
        // Once stored, the code is found by the branch above, and later calls need no product
        // table.
        write(kSystem, key, QString::number(LanguageCode));
    }
    UseLocalFont = LanguageCode == 11;
    // The font is loaded once per program run, however often the language is read.
    if (UseLocalFont && !LocalFontLoaded())
        LoadLocalFont();
    return true;
}
}
