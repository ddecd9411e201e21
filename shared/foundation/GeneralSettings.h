#pragma once
#include <QString>
#include <optional>

// The getters of the per-user settings "Ombrix" (sections System, Modem, Vorn): each reads one
// value with its default and writes the default back as its rule says. A stored text that cannot
// be read as the getter's type (not a number, out of range) counts as missing: the getter returns
// its default and writes it back where it writes defaults at all, so one bad value cannot fail
// every later read.
namespace General {
// The language code of the installation and whether windows use the local-language font;
// set by LoadDefaultCharset.
extern qint16 LanguageCode;
extern bool UseLocalFont;

bool GetZtTraceGrowthLimited();
QString GetWaitBeforeSendingSeconds();
qint32 GetXMLDownloadTimeOut();
bool GetCallGetConfig();
qint32 GetKelmoJQXPort();
QString GetConnectTimeout();
QString GetConnectTimeoutIP();
qint16 GetRetryInterval();
qint16 GetCommPacketTimeout();
QString GetModemInitString();
bool IsSingleSiteConfigured();
bool IsKelmoSimulated();
// Section "debug", value "Comm Verbose", kept under the running program's own name.
bool IsCommVerbose();
// Sets LanguageCode and UseLocalFont from "defaultCharset" (missing: the product table's language,
// written back) and loads the local font for language 11. False when no language can be found.
// With `mayOpenDatabase` false the product table is read only when the main connection is open.
bool LoadDefaultCharset(bool mayOpenDatabase = true);

// The conversions the getters use.
// "as integer": the whole text as a number rounded to a whole one; nullopt when it is not one.
std::optional<qint64> asInteger(const QString &text);
// "numeric value": the number the text begins with; 0 when it begins with anything else.
double numericValue(const QString &text);
// "as truth value": True/False in any case, or a number (0 false); nullopt for any other text.
std::optional<bool> asTruthValue(const QString &text);
// True when the text reads as a number as a whole.
bool isNumeric(const QString &text);
}
