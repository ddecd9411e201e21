/*
 * Reads and writes the per-user settings as text and turns them into checked numbers. Getters go
 * through read(), then mostly through secondsText or ranged, which replace an unusable text in the
 * store with the default, so a getter can write. leadingNumber is the shared parser, and its empty
 * result means no usable number. Range checks are done in 64 bits before the value is narrowed to
 * the getter's type.
 */
#include "SiteManagerSettings.h"
#include "GeneralSettings.h"
#include "SettingsStore.h"
#include <QCoreApplication>
#include <QLocale>
#include <QRegularExpression>
#include <cmath>
#include <limits>

namespace {
const QString kApp = SettingsStore::kApp;

QString read(const QString &section, const QString &key, const QString &fallback = QString())
{
    return SettingsStore::GetSetting(kApp, section, key, fallback);
}

void write(const QString &section, const QString &key, const QString &value) { SettingsStore::SaveSetting(kApp, section, key, value); }

// A text of seconds: missing, empty or no number gives the default, written back.
QString secondsText(const QString &section, const QString &key, const QString &fallback)
{
    const QString v = read(section, key);
    // The stored text itself is returned, not the parsed number, and no range applies: "7.5 s"
    // comes back unchanged, and so does "0".
    if (!v.isEmpty() && General::leadingNumber(v))
        return v;
    write(section, key, fallback);
    return fallback;
}

// A number in [lo, hi] (without `excluded`); otherwise the default, written back. A text that
// does not begin with a number reads as 0.
qint64 ranged(const QString &section, const QString &key, qint64 fallback, qint64 lo, qint64 hi,
              std::optional<qint64> excluded = std::nullopt)
{
    // Separates two reasons for an empty parse. "abc" does not match and becomes 0, which is then
    // range-checked; "1e30" matches but is too large, so it stays empty and gives the default.
    static const QRegularExpression number(QStringLiteral("^\\s*[+-]?(\\d|\\.\\d)"));
    const QString text = read(section, key, QString::number(fallback));
    auto n = General::leadingNumber(text);
    if (!n && !number.match(text).hasMatch())
        n = 0;
    // With no `excluded` given, the last comparison is true for every parsed number, so nothing is
    // ruled out.
    if (n && *n >= lo && *n <= hi && n != excluded)
        return *n;
    write(section, key, QString::number(fallback));
    return fallback;
}

constexpr qint64 kMin16 = std::numeric_limits<qint16>::min();
constexpr qint64 kMax16 = std::numeric_limits<qint16>::max();
constexpr qint64 kMin32 = std::numeric_limits<qint32>::min();
constexpr qint64 kMax32 = std::numeric_limits<qint32>::max();
}

namespace General {
std::optional<qint64> leadingNumber(const QString &text)
{
    // Takes the longest number at the start and ignores the rest: "12abc" gives 12, ".5x" gives
    // .5. Only a point separates decimals, which is why the C locale converts it.
    static const QRegularExpression re(QStringLiteral("^\\s*([+-]?(\\d+\\.?\\d*|\\.\\d+)([eE][+-]?\\d+)?)"));
    const auto m = re.match(text);
    if (!m.hasMatch())
        return std::nullopt;
    const double v = QLocale::c().toDouble(m.captured(1));
    // The limit lies below the largest qint64, about 9.22e18, so the conversion after rounding
    // cannot overflow.
    if (!std::isfinite(v) || std::fabs(v) > 9.0e18)
        return std::nullopt;
    // In the default rounding mode halves go to the even neighbour: "2.5" gives 2, "3.5" gives 4.
    return qint64(std::nearbyint(v));
}

QString GetNewAlarmsTimerDelaySecs() { return secondsText(QStringLiteral("Email"), QStringLiteral("NewAlarmsTimerDelaySecs"), QStringLiteral("7")); }

QString GetDelayAfterHangUpSeconds() { return secondsText(QStringLiteral("Modem"), QStringLiteral("DelayAfterHangUp_Seconds"), QStringLiteral("2")); }

void SetWaitBeforeSendingSeconds(qint16 seconds)
{
    write(QStringLiteral("Modem"), QStringLiteral("WaitBeforeSending_Seconds"), QString::number(qMax<qint16>(seconds, 0)));
}

QString GetVornPath()
{
    const QString fallback = QCoreApplication::applicationDirPath() + QStringLiteral("/vorn/");
    const QString v = read(QStringLiteral("Vorn"), QStringLiteral("VornPath"), fallback);
    // A path stored as empty text also gives the default folder.
    return v.isEmpty() ? fallback : v;
}

qint16 GetDialInModemPort() { return qint16(ranged(QStringLiteral("System"), QStringLiteral("0DialInModemPort"), 1, 1, 16)); }

qint32 GetDialInModemBPS()
{
    // The 32-bit limits keep the cast exact; 0 is the one value in range that is refused.
    return qint32(ranged(QStringLiteral("System"), QStringLiteral("0DialInModemBPS"), 9600, kMin32, kMax32, 0));
}

qint16 GetDialInModemDataBits() { return qint16(ranged(QStringLiteral("System"), QStringLiteral("0DialInModemDataBits"), 7, 7, 8)); }
qint16 GetDialInModemStopBits() { return qint16(ranged(QStringLiteral("System"), QStringLiteral("0DialInModemStopBits"), 1, 1, 2)); }
qint16 GetDialInModemParity() { return qint16(ranged(QStringLiteral("System"), QStringLiteral("0DialInModemParity"), 1, 0, 2)); }

qint16 GetRefreshQueueInterval()
{
    const QString v = read(QStringLiteral("System"), QStringLiteral("RefreshQueueInterval"));
    const auto n = leadingNumber(v);
    // Only the 16-bit range is checked, so 0 and negative numbers are returned as stored.
    if (n && *n >= kMin16 && *n <= kMax16)
        return qint16(*n);
    write(QStringLiteral("System"), QStringLiteral("RefreshQueueInterval"), QStringLiteral("5"));
    return 5;
}

void SetCommPacketTimeout(qint16 seconds) { write(QStringLiteral("System"), QStringLiteral("CommPacketTimeout"), QString::number(seconds)); }

qint16 GetPollingRetryInterval()
{
    const auto n = asInteger(read(QStringLiteral("System"), QStringLiteral("PollingRetryInterval"), QStringLiteral("15")));
    // The upper bound keeps the cast below exact: 32767 is kept, 32768 becomes 15.
    const qint64 minutes = (n && *n > 0 && *n <= kMax16) ? *n : 15;
    write(QStringLiteral("System"), QStringLiteral("PollingRetryInterval"), QString::number(minutes));
    return qint16(minutes);
}

void SetPollingRetryInterval(qint16 minutes)
{
    write(QStringLiteral("System"), QStringLiteral("PollingRetryInterval"), QString::number(minutes));
}

bool IsAllBlanks(const QString &text)
{
    // Tabs and line breaks are not blanks here and give false.
    for (QChar c : text)
        if (c != QLatin1Char(' '))
            return false;
    return true;
}
}
