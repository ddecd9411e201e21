/*
 * Pins down what the settings getters make of odd values in the settings file: which ones are
 * accepted, which give way to a default, and when that default is written back. A table drives one
 * loop that clears the key, stores the text, calls the getter and compares both the result and the
 * text left in the file. After the loop some setters are checked against the file itself, and a
 * last test covers the helper for blank texts.
 */
#include "OmbrixFixture.h"
#include "SettingsStore.h"
#include "SiteManagerSettings.h"
#include <QCoreApplication>
#include <QFile>
#include <QSettings>

// Each case stores a value (or none) in the real settings file, reads it through the getter and
// checks the result and what the file holds afterwards.
TEST(SiteManagerSettings, EdgeTable)
{
    TestEnvironment env;
    // Stands for a key that is absent, which the getters may treat differently from an empty text.
    const QString missing = "<missing>";
    // Results are compared as text, so getters that return numbers are wrapped. A leading number
    // is enough: "5abc" gives 5 and "12 s" gives 12. Text without one, or a number out of range,
    // gives the default, as with port 17 or 70000 (1) and a refresh interval of 40000 (5). Zero is
    // refused for the retry interval but valid for the refresh interval, and a speed of -300
    // passes. The parity letters O and E read as 0, while numbers outside the range give 1.
    struct Case { const char *section, *key; QString stored; std::function<QString()> get; QString result, after; } cases[] = {
        {"System", "0DialInModemPort", "17", [] { return QString::number(General::GetDialInModemPort()); }, "1", "1"},
        {"System", "0DialInModemPort", "0", [] { return QString::number(General::GetDialInModemPort()); }, "1", "1"},
        {"System", "0DialInModemPort", "COM3", [] { return QString::number(General::GetDialInModemPort()); }, "1", "1"},
        {"System", "0DialInModemPort", " 5", [] { return QString::number(General::GetDialInModemPort()); }, "5", " 5"},
        {"System", "0DialInModemPort", "5abc", [] { return QString::number(General::GetDialInModemPort()); }, "5", "5abc"},
        {"System", "0DialInModemPort", "70000", [] { return QString::number(General::GetDialInModemPort()); }, "1", "1"},
        {"System", "0DialInModemPort", missing, [] { return QString::number(General::GetDialInModemPort()); }, "1", missing},
        {"System", "0DialInModemBPS", "", [] { return QString::number(General::GetDialInModemBPS()); }, "9600", "9600"},
        {"System", "0DialInModemBPS", "fast", [] { return QString::number(General::GetDialInModemBPS()); }, "9600", "9600"},
        {"System", "0DialInModemBPS", "0", [] { return QString::number(General::GetDialInModemBPS()); }, "9600", "9600"},
        {"System", "0DialInModemBPS", "-300", [] { return QString::number(General::GetDialInModemBPS()); }, "-300", "-300"},
        {"System", "0DialInModemBPS", "9999999999", [] { return QString::number(General::GetDialInModemBPS()); }, "9600", "9600"},
        {"System", "0DialInModemDataBits", "8", [] { return QString::number(General::GetDialInModemDataBits()); }, "8", "8"},
        {"System", "0DialInModemDataBits", "9", [] { return QString::number(General::GetDialInModemDataBits()); }, "7", "7"},
        {"System", "0DialInModemStopBits", "2", [] { return QString::number(General::GetDialInModemStopBits()); }, "2", "2"},
        {"System", "0DialInModemStopBits", "3", [] { return QString::number(General::GetDialInModemStopBits()); }, "1", "1"},
        {"System", "0DialInModemParity", "O", [] { return QString::number(General::GetDialInModemParity()); }, "0", "O"},
        {"System", "0DialInModemParity", "E", [] { return QString::number(General::GetDialInModemParity()); }, "0", "E"},
        {"System", "0DialInModemParity", missing, [] { return QString::number(General::GetDialInModemParity()); }, "1", missing},
        {"System", "0DialInModemParity", "3", [] { return QString::number(General::GetDialInModemParity()); }, "1", "1"},
        {"System", "0DialInModemParity", "-1", [] { return QString::number(General::GetDialInModemParity()); }, "1", "1"},
        {"System", "0DialInModemParity", "2", [] { return QString::number(General::GetDialInModemParity()); }, "2", "2"},
        {"System", "RefreshQueueInterval", "0", [] { return QString::number(General::GetRefreshQueueInterval()); }, "0", "0"},
        {"System", "RefreshQueueInterval", missing, [] { return QString::number(General::GetRefreshQueueInterval()); }, "5", "5"},
        {"System", "RefreshQueueInterval", "soon", [] { return QString::number(General::GetRefreshQueueInterval()); }, "5", "5"},
        {"System", "RefreshQueueInterval", "12 s", [] { return QString::number(General::GetRefreshQueueInterval()); }, "12", "12 s"},
        {"System", "RefreshQueueInterval", "40000", [] { return QString::number(General::GetRefreshQueueInterval()); }, "5", "5"},
        {"System", "PollingRetryInterval", "often", [] { return QString::number(General::GetPollingRetryInterval()); }, "15", "15"},
        {"System", "PollingRetryInterval", "0", [] { return QString::number(General::GetPollingRetryInterval()); }, "15", "15"},
        {"System", "PollingRetryInterval", "-4", [] { return QString::number(General::GetPollingRetryInterval()); }, "15", "15"},
        {"System", "PollingRetryInterval", "20", [] { return QString::number(General::GetPollingRetryInterval()); }, "20", "20"},
        {"System", "PollingRetryInterval", " 20.4", [] { return QString::number(General::GetPollingRetryInterval()); }, "20", "20"},
        {"System", "PollingRetryInterval", missing, [] { return QString::number(General::GetPollingRetryInterval()); }, "15", "15"},
        {"Email", "NewAlarmsTimerDelaySecs", missing, [] { return General::GetNewAlarmsTimerDelaySecs(); }, "7", "7"},
        {"Email", "NewAlarmsTimerDelaySecs", "12", [] { return General::GetNewAlarmsTimerDelaySecs(); }, "12", "12"},
        {"Email", "NewAlarmsTimerDelaySecs", "later", [] { return General::GetNewAlarmsTimerDelaySecs(); }, "7", "7"},
        {"Modem", "DelayAfterHangUp_Seconds", "", [] { return General::GetDelayAfterHangUpSeconds(); }, "2", "2"},
        {"Modem", "DelayAfterHangUp_Seconds", "4", [] { return General::GetDelayAfterHangUpSeconds(); }, "4", "4"},
        {"Vorn", "VornPath", "", [] { return General::GetVornPath(); }, QCoreApplication::applicationDirPath() + "/vorn/", ""},
        {"Vorn", "VornPath", "/opt/vorn/", [] { return General::GetVornPath(); }, "/opt/vorn/", "/opt/vorn/"},
    };
    for (const Case &c : cases) {
        // Many rows use the same key, and a getter may have written a default to it; without this
        // a missing key would still hold the value of the row before.
        SettingsStore::DeleteSetting(SettingsStore::kApp, c.section, c.key);
        if (c.stored != missing)
            SettingsStore::SaveSetting(SettingsStore::kApp, c.section, c.key, c.stored);
        EXPECT_EQ(c.get(), c.result) << c.key << " = " << c.stored.toStdString();
        // Asks for the key first, so that an absent key and an empty text stay apart: the empty
        // VornPath remains in the file as an empty text.
        const QString after = SettingsStore::HasSetting(SettingsStore::kApp, c.section, c.key)
            ? SettingsStore::GetSetting(SettingsStore::kApp, c.section, c.key) : missing;
        // A replaced value is normally written back, so "COM3" becomes "1" in the file, while an
        // accepted " 5" stays as typed. The retry interval is also rewritten when rounded, " 20.4"
        // to "20". For an absent key it depends on the getter: port and parity leave it absent,
        // the intervals store their default.
        EXPECT_EQ(after, c.after) << c.key << " = " << c.stored.toStdString();
    }

    // The setters differ in what they let through: -5 seconds of waiting is raised to 0, but a
    // retry interval of -2 is stored as it is. It is the getter that turns a negative retry
    // interval into 15, as the row with -4 shows.
    General::SetWaitBeforeSendingSeconds(-5);
    General::SetCommPacketTimeout(0);
    General::SetPollingRetryInterval(-2);
    // Reads the file directly and not through SettingsStore, which ties the test to the real
    // location and to the "section/key" names that existing installations rely on.
    QSettings file(QSettings::IniFormat, QSettings::UserScope, "Ombrix", "Ombrix");
    EXPECT_TRUE(QFile::exists(file.fileName()));
    EXPECT_EQ(file.value("Modem/WaitBeforeSending_Seconds").toString(), "0");
    EXPECT_EQ(file.value("System/CommPacketTimeout").toString(), "0");
    EXPECT_EQ(file.value("System/PollingRetryInterval").toString(), "-2");
}

TEST(SiteManagerSettings, IsAllBlanks)
{
    // An empty text counts as blank, so callers need no separate check for it.
    EXPECT_TRUE(General::IsAllBlanks(""));
    EXPECT_TRUE(General::IsAllBlanks("   "));
    EXPECT_FALSE(General::IsAllBlanks(" a "));
    // Just the space character counts as a blank; a tab is content.
    EXPECT_FALSE(General::IsAllBlanks("\t"));
}
