/*
 * Checks how settings are read, defaulted, repaired and written back, and how the store notices
 * changes to its file. A typical test puts a raw text into the store, calls a getter, and then
 * compares both the returned value and the text now stored, because the getters differ in whether
 * they write. Later tests go around the store and change the INI file directly, then expect the
 * next read to see it. The language tests also use the database and static variables, so their
 * steps build on one another.
 */
#include "GeneralFonts.h"
#include "GeneralSettings.h"
#include "OmbrixFixture.h"
#include "Paths.h"
#include "SettingsStore.h"
#include "SoftVer.h"
#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <optional>
#include <fcntl.h>
#include <sys/stat.h>

namespace {
const QString App = SettingsStore::kApp;
// Tells a missing key from one stored as empty text, which a plain read could not do. Several
// checks below depend on that difference.
std::optional<QString> stored(const QString &section, const QString &key)
{
    if (!SettingsStore::HasSetting(App, section, key))
        return std::nullopt;
    return SettingsStore::GetSetting(App, section, key);
}
void put(const QString &section, const QString &key, const QString &value) { SettingsStore::SaveSetting(App, section, key, value); }
}

class Settings : public OmbrixTest {
public:
    Settings() { openDatabase = false; }
};

TEST_F(Settings, Conversions)
{
    EXPECT_EQ(General::asInteger(" 42 "), 42);
    // Surrounding blanks are allowed and a fraction is dropped, while text that is not a number,
    // or is empty, gives a result that tests as false.
    EXPECT_EQ(General::asInteger("2.5"), 2);
    EXPECT_EQ(General::asInteger("-7"), -7);
    EXPECT_FALSE(General::asInteger("abc"));
    EXPECT_FALSE(General::asInteger(""));
    // Reads the number at the start and ignores what follows; text that starts with a letter gives
    // 0 rather than a failure.
    EXPECT_EQ(General::numericValue("15 minutes"), 15);
    EXPECT_EQ(General::numericValue("-2.5x"), -2.5);
    EXPECT_EQ(General::numericValue("x15"), 0);
    EXPECT_EQ(General::asTruthValue("TRUE"), true);
    EXPECT_EQ(General::asTruthValue("false"), false);
    EXPECT_EQ(General::asTruthValue("0"), false);
    // A number counts as well as a word: 0 is false and -1 is true.
    EXPECT_EQ(General::asTruthValue("-1"), true);
    EXPECT_FALSE(General::asTruthValue("yes"));
}

TEST_F(Settings, TextGettersWriteTheirDefaultWhenMissingOrEmpty)
{
    // Pairs each getter with its location and default, so that one loop can put them all through
    // the same steps.
    struct Case {
        QString section, key, fallback;
        std::function<QString()> get;
    };
    const QList<Case> cases = {
        {"Modem", "WaitBeforeSending_Seconds", "3", General::GetWaitBeforeSendingSeconds},
        {"System", "ConnectTimeout", "60", General::GetConnectTimeout},
        {"System", "ConnectTimeoutIP", "30", General::GetConnectTimeoutIP},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.key.toStdString());
        // The order matters: the first call finds the key missing and writes the default. The key
        // is then emptied to show that empty counts as missing, and last a real value has to come
        // back unchanged.
        EXPECT_EQ(c.get(), c.fallback);
        EXPECT_EQ(stored(c.section, c.key), c.fallback);
        put(c.section, c.key, "");
        EXPECT_EQ(c.get(), c.fallback);
        EXPECT_EQ(stored(c.section, c.key), c.fallback);
        put(c.section, c.key, "12");
        EXPECT_EQ(c.get(), "12");
    }
}

TEST_F(Settings, ModemInitString)
{
    EXPECT_EQ(General::GetModemInitString(), "V1E0X4&C1&D2Q0S7=90");
    EXPECT_EQ(stored("System", "ModemInitString1.10"), "V1E0X4&C1&D2Q0S7=90");
    // The leading "AT" is removed from the result and from the stored text, so the next read finds
    // the short form.
    put("System", "ModemInitString1.10", "ATE0V1");
    EXPECT_EQ(General::GetModemInitString(), "E0V1");
    EXPECT_EQ(stored("System", "ModemInitString1.10"), "E0V1");
    // Removing the inner "AT" from "AATT" leaves another "AT", which goes too. The empty result is
    // stored as it is, and the default does not come back.
    put("System", "ModemInitString1.10", "AATT");
    EXPECT_EQ(General::GetModemInitString(), "");
    EXPECT_EQ(stored("System", "ModemInitString1.10"), "");
    // The removal is case-sensitive, so a lower-case prefix stays.
    put("System", "ModemInitString1.10", "atE0");
    EXPECT_EQ(General::GetModemInitString(), "atE0");
}

TEST_F(Settings, CommPacketTimeoutIsRewrittenOnEveryCall)
{
    // Missing, zero, negative and non-numeric texts all give 3. So do 40000, although it fits a
    // 32-bit integer, and 2147483648, which is one more than the largest such integer.
    const QList<std::pair<std::optional<QString>, int>> cases = {
        {std::nullopt, 3}, {"0", 3}, {"-5", 3}, {"x", 3}, {"7", 7}, {"40000", 3}, {"2147483648", 3},
    };
    for (const auto &[text, want] : cases) {
        // Deleting first makes the "missing" case real, since the previous round left a value
        // behind.
        SettingsStore::DeleteSetting(App, "System", "CommPacketTimeout");
        if (text)
            put("System", "CommPacketTimeout", *text);
        EXPECT_EQ(General::GetCommPacketTimeout(), want) << text.value_or("missing").toStdString();
        // The value in use is written in every case, even when it came from the store, so 7 is
        // stored again as "7".
        EXPECT_EQ(stored("System", "CommPacketTimeout"), QString::number(want));
    }
}

TEST_F(Settings, NumberGetters)
{
    // XMLDownloadTimeOut: missing or 0 -> "20"; a number stays and nothing is written.
    EXPECT_EQ(General::GetXMLDownloadTimeOut(), 20);
    EXPECT_EQ(stored("Vorn", "XMLDownloadTimeOut"), "20");
    put("Vorn", "XMLDownloadTimeOut", "0");
    EXPECT_EQ(General::GetXMLDownloadTimeOut(), 20);
    put("Vorn", "XMLDownloadTimeOut", "45");
    EXPECT_EQ(General::GetXMLDownloadTimeOut(), 45);
    EXPECT_EQ(stored("Vorn", "XMLDownloadTimeOut"), "45");

    // KelmoJQXPort: missing or empty -> 61050, never written.
    EXPECT_EQ(General::GetKelmoJQXPort(), 61050);
    // Unlike the timeout above, the default is returned without being stored, so the key stays
    // missing.
    EXPECT_FALSE(stored("Vorn", "KelmoJQXPort"));
    put("Vorn", "KelmoJQXPort", "");
    EXPECT_EQ(General::GetKelmoJQXPort(), 61050);
    put("Vorn", "KelmoJQXPort", "6000");
    EXPECT_EQ(General::GetKelmoJQXPort(), 6000);

    // RetryInterval: the leading number of the text.
    EXPECT_EQ(General::GetRetryInterval(), 900);
    EXPECT_EQ(stored("System", "RetryInterval"), "900");
    put("System", "RetryInterval", "15 minutes");
    // The number is taken as it stands and the word after it is ignored: "15 minutes" gives 15,
    // not 900. The stored text is not tidied.
    EXPECT_EQ(General::GetRetryInterval(), 15);
    EXPECT_EQ(stored("System", "RetryInterval"), "15 minutes");
}

TEST_F(Settings, ValuesOutOfRangeOrOfTheWrongFormDoNotFailLaterReads)
{
    // An unusable value is replaced in the store by the default, so the second read starts from
    // "900" and not from the bad text.
    put("System", "RetryInterval", "99999");
    EXPECT_EQ(General::GetRetryInterval(), 900);
    EXPECT_EQ(stored("System", "RetryInterval"), "900");
    EXPECT_EQ(General::GetRetryInterval(), 900);

    // Too large for a 32-bit integer, so it has to be caught during conversion; it is then treated
    // like a missing value.
    put("Vorn", "XMLDownloadTimeOut", "99999999999");
    EXPECT_EQ(General::GetXMLDownloadTimeOut(), 20);
    EXPECT_EQ(stored("Vorn", "XMLDownloadTimeOut"), "20");
    put("Vorn", "XMLDownloadTimeOut", "soon");
    EXPECT_EQ(General::GetXMLDownloadTimeOut(), 20);
    put("Vorn", "XMLDownloadTimeOut", "");
    EXPECT_EQ(General::GetXMLDownloadTimeOut(), 20);
    EXPECT_EQ(stored("Vorn", "XMLDownloadTimeOut"), "20");

    put("Vorn", "KelmoJQXPort", "port");
    EXPECT_EQ(General::GetKelmoJQXPort(), 61050);
    EXPECT_EQ(stored("Vorn", "KelmoJQXPort"), "port"); // this getter never writes

    // "perhaps" is no truth value, so the getter returns its default and stores it.
    put("Vorn", "CallGetConfig", "perhaps");
    EXPECT_FALSE(General::GetCallGetConfig());
    EXPECT_EQ(stored("Vorn", "CallGetConfig"), "False");

    put("System", "KelmoSimulated", "maybe");
    EXPECT_FALSE(General::IsKelmoSimulated());
    // Each truth setting falls back to its own default: this one to true, the simulation setting
    // above to false.
    put("System", "GetZtTraceGrowthLimited", "maybe");
    EXPECT_TRUE(General::GetZtTraceGrowthLimited());
}

TEST_F(Settings, TruthGetters)
{
    EXPECT_FALSE(General::GetCallGetConfig());
    // This getter stores its default. The two after it return theirs and leave the key missing.
    EXPECT_EQ(stored("Vorn", "CallGetConfig"), "False");
    put("Vorn", "CallGetConfig", "1");
    EXPECT_TRUE(General::GetCallGetConfig());

    EXPECT_TRUE(General::GetZtTraceGrowthLimited());
    EXPECT_FALSE(stored("System", "GetZtTraceGrowthLimited"));
    put("System", "GetZtTraceGrowthLimited", "False");
    EXPECT_FALSE(General::GetZtTraceGrowthLimited());

    EXPECT_FALSE(General::IsKelmoSimulated());
    EXPECT_FALSE(stored("System", "KelmoSimulated"));
    put("System", "KelmoSimulated", "true");
    EXPECT_TRUE(General::IsKelmoSimulated());

    // Each entry gives the text before the call, then the expected result and the text afterwards.
    // Only "1" counts as true; anything else listed, including "2", gives false and is stored as
    // "0".
    const QList<std::pair<std::optional<QString>, std::pair<bool, std::optional<QString>>>> single = {
        {"1", {true, "1"}}, {"0", {false, "0"}}, {"2", {false, "0"}}, {std::nullopt, {false, "0"}}, {"", {false, "0"}},
    };
    for (const auto &[text, want] : single) {
        SettingsStore::DeleteSetting(App, "System", "SingleSiteConfigured");
        if (text)
            put("System", "SingleSiteConfigured", *text);
        EXPECT_EQ(General::IsSingleSiteConfigured(), want.first);
        EXPECT_EQ(stored("System", "SingleSiteConfigured"), want.second);
    }

    // "Comm Verbose" lives under the program's own name.
    EXPECT_TRUE(General::IsCommVerbose());
    // Missing counts as true here, and that default is written under the program's name rather
    // than under App.
    EXPECT_EQ(SettingsStore::GetSetting(Paths::programName(), "debug", "Comm Verbose"), "True");
    SettingsStore::SaveSetting(Paths::programName(), "debug", "Comm Verbose", "False");
    EXPECT_FALSE(General::IsCommVerbose());
}

// Keeps the fixture's database setting, because the tests below run SQL on the product and unit
// tables.
class Charset : public OmbrixTest {};

TEST_F(Charset, LanguageFromTheSettingOrTheProductTable)
{
    // A stored setting decides the language by itself, and code 3 needs no local font.
    put("System", "defaultCharset", "3");
    ASSERT_TRUE(General::LoadDefaultCharset());
    EXPECT_EQ(General::LanguageCode, 3);
    EXPECT_FALSE(General::UseLocalFont);
    EXPECT_FALSE(General::LocalFontLoaded());

    // Missing: the product table's language, written back.
    SettingsStore::DeleteSetting(App, "System", "defaultCharset");
    // The table is emptied so that the row inserted next is the only one that can supply the
    // language.
    exec("DELETE FROM [Ombrix]");
    exec("INSERT INTO [Ombrix] ([Version], [Language]) VALUES ('3.5', '7')");
    ASSERT_TRUE(General::LoadDefaultCharset());
    EXPECT_EQ(General::LanguageCode, 7);
    EXPECT_EQ(stored("System", "defaultCharset"), "7");
    SoftVer::GetSoftwareVersion();
    EXPECT_EQ(SoftVer::ProductVersion, "3.5");

    // No language anywhere: nothing is set or written.
    SettingsStore::DeleteSetting(App, "System", "defaultCharset");
    exec("DELETE FROM [Ombrix]");
    // The language read earlier is held in a static variable. Without clearing it, the emptied
    // table would not be enough to leave the program without a language.
    SoftVer::ProductLanguage.clear();
    EXPECT_FALSE(General::LoadDefaultCharset());
    // A failed load leaves the previous code in place, so callers have to look at the return
    // value.
    EXPECT_EQ(General::LanguageCode, 7);
    EXPECT_FALSE(stored("System", "defaultCharset"));

    // 11: the local font is loaded once.
    put("System", "defaultCharset", "11");
    ASSERT_TRUE(General::LoadDefaultCharset());
    EXPECT_EQ(General::LanguageCode, 11);
    EXPECT_TRUE(General::UseLocalFont);
    EXPECT_TRUE(General::LocalFontLoaded());
    // LanguageCode and UseLocalFont are static and outlive the test, so another language is loaded
    // before leaving; otherwise code 11 would stay in force.
    put("System", "defaultCharset", "3");
    General::LoadDefaultCharset();
}

TEST_F(Charset, UnitLabels)
{
    exec("DELETE FROM [UnitsOfMeasurement]");
    exec("INSERT INTO [UnitsOfMeasurement] ([System Units], [Temperature], [Linear Measurement], [Volume], [Tank Test]) "
         "VALUES ('1', 'Deg F', 'Inches', 'Gallons', 'gph')");
    // The argument selects the row by its [System Units] value, and each getter reads its own
    // column of that row.
    EXPECT_EQ(UnitsOfMeasure::GetTemperatureUnit(1), "Deg F");
    EXPECT_EQ(UnitsOfMeasure::GetLinearUnit(1), "Inches");
    EXPECT_EQ(UnitsOfMeasure::GetVolumeUnit(1), "Gallons");
    EXPECT_EQ(UnitsOfMeasure::GetTankTestUnit(1), "gph");
    // A unit system without a row gives an empty label, not an error.
    EXPECT_EQ(UnitsOfMeasure::GetVolumeUnit(9), "");
}

TEST_F(Settings, StoredTextsWithCommasAndSpacesReadBackWhole)
{
    // QSettings reads an unquoted value with commas as a list, so the store has to give back one
    // text, including the empty part between the two commas.
    put("System", "ModemInitString1.10", "E0,,V1");
    EXPECT_EQ(General::GetModemInitString(), "E0,,V1");
    // A value written by hand without quotes reads as the same text.
    {
        // Written past the store, as an editor would do it. The leading line feed keeps the new
        // header off the file's last line, and the end of the block closes the file so that the
        // text is on disk before the next read.
        QFile ini(env().path("config/Ombrix/Ombrix.ini"));
        ASSERT_TRUE(ini.open(QIODevice::Append));
        ini.write("\n[Modem]\nWaitBeforeSending_Seconds=5, later\n");
    }
    EXPECT_EQ(General::GetWaitBeforeSendingSeconds(), "5, later");
    // Here the key has the space rather than the value, so the name must survive being written and
    // read too.
    SettingsStore::SaveSetting(Paths::programName(), "debug", "Comm Verbose", "True");
    EXPECT_EQ(SettingsStore::GetSetting(Paths::programName(), "debug", "Comm Verbose"), "True");
}

// Settings are read once and kept until they change: a change by this program, by another writer
// of the file, or another configuration folder is seen by the next read.
TEST_F(Settings, AKeptValueFollowsEveryChangeOfItsFile)
{
    put("Vorn", "HTTPPort", "8080");
    // This first read makes the store keep the value; the second put must then replace what was
    // kept as well as what is on disk.
    EXPECT_EQ(SettingsStore::GetSetting(App, "Vorn", "HTTPPort"), "8080");
    put("Vorn", "HTTPPort", "8081");
    EXPECT_EQ(SettingsStore::GetSetting(App, "Vorn", "HTTPPort"), "8081");
    {
        // A separate QSettings object plays the other writer. The block matters: its destructor
        // writes pending changes to the file before the store is asked again.
        QSettings other(QSettings::IniFormat, QSettings::UserScope, "Ombrix", App);
        other.setValue("Vorn/HTTPPort", "9090");
        other.setValue("Vorn/MainURL", "/a,b");
    }
    EXPECT_EQ(SettingsStore::GetSetting(App, "Vorn", "HTTPPort"), "9090");
    EXPECT_EQ(SettingsStore::GetSetting(App, "Vorn", "MainURL"), "/a,b");
    SettingsStore::DeleteSetting(App, "Vorn", "HTTPPort");
    // After the deletion the caller's default must come back, not the kept "9090".
    EXPECT_EQ(SettingsStore::GetSetting(App, "Vorn", "HTTPPort", "none"), "none");
    put("Vorn", "HTTPPort", "2222");
    // Another configuration folder: its own file.
    const QByteArray old = qgetenv("XDG_CONFIG_HOME");
    QTemporaryDir other;
    // The variable and QSettings' own path are moved together, so code that goes by either one
    // finds the same folder. Both are put back together below.
    qputenv("XDG_CONFIG_HOME", other.path().toLocal8Bit());
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, other.path());
    EXPECT_EQ(SettingsStore::GetSetting(App, "Vorn", "HTTPPort", "none"), "none");
    qputenv("XDG_CONFIG_HOME", old);
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, QString::fromLocal8Bit(old));
    // "2222" was written before the move, so finding it again shows that the first folder's file
    // was neither lost nor mixed up with the other one.
    EXPECT_EQ(SettingsStore::GetSetting(App, "Vorn", "HTTPPort"), "2222");
}

// Two writers of the file within one millisecond: the second writes a text of the same size in
// place, and the file keeps the time of the first write (file times advance in coarse steps), so
// the file looks as it did. Its change is seen all the same, and this program's next write keeps it.
TEST_F(Settings, TwoWritersWithinOneMillisecondAreBothSeen)
{
    put("Vorn", "HTTPPort", "8080");
    // Makes the store keep "8080", the value that must not be returned later.
    EXPECT_EQ(SettingsStore::GetSetting(App, "Vorn", "HTTPPort"), "8080");
    const QByteArray file = QFile::encodeName(env().path("config/Ombrix/Ombrix.ini"));
    struct stat first{};
    ASSERT_EQ(::stat(file.constData(), &first), 0);
    {
        // ReadWrite opens the existing file without emptying or replacing it, so its inode stays
        // the same.
        QFile f(QFile::decodeName(file));
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        QByteArray text = f.readAll();
        ASSERT_TRUE(text.contains("HTTPPort=8080"));
        // Both texts have the same length, so the file size does not change and no old bytes are
        // left at the end.
        text.replace("HTTPPort=8080", "HTTPPort=9090");
        // Reading moved the position to the end; without going back, the new text would be
        // appended.
        ASSERT_TRUE(f.seek(0));
        ASSERT_EQ(f.write(text), text.size());
    }
    // Puts the first write's times back on the file. utimensat sets access and modification time
    // but cannot set the change time.
    const timespec times[2] = {first.st_atim, first.st_mtim};
    ASSERT_EQ(::utimensat(AT_FDCWD, file.constData(), times, 0), 0);
    struct stat second{};
    ASSERT_EQ(::stat(file.constData(), &second), 0);
    // These three assertions confirm the setup: with a different size, inode or modification time,
    // the change would be easy to notice and the checks below would prove little.
    ASSERT_EQ(second.st_size, first.st_size);
    ASSERT_EQ(second.st_ino, first.st_ino);
    ASSERT_EQ(second.st_mtim.tv_nsec, first.st_mtim.tv_nsec);

    // The kept "8080" has to be given up here, so comparing size, inode and modification time is
    // not enough to decide that the file is unchanged.
    EXPECT_EQ(SettingsStore::GetSetting(App, "Vorn", "HTTPPort"), "9090");
    EXPECT_TRUE(SettingsStore::HasSetting(App, "Vorn", "HTTPPort"));
    // Saves a different key. If the store wrote from its old contents, "HTTPPort=8080" would
    // return to the file and the other writer's change would be lost.
    put("Vorn", "MainURL", "/main");
    // Reads the raw file, so the result does not depend on what the store keeps in memory.
    QFile f(QFile::decodeName(file));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray text = f.readAll();
    EXPECT_TRUE(text.contains("HTTPPort=9090")) << text.toStdString();
    EXPECT_TRUE(text.contains("MainURL=/main")) << text.toStdString();
    EXPECT_EQ(SettingsStore::GetSetting(App, "Vorn", "HTTPPort"), "9090");
    EXPECT_EQ(SettingsStore::GetSetting(App, "Vorn", "MainURL"), "/main");
    // The private copies the store reads through are gone.
    EXPECT_EQ(QDir(env().path("config/Ombrix")).entryList(QDir::Files | QDir::Hidden), QStringList{"Ombrix.ini"});
}
