// The addresses of the web application's pages and servlets.
#include "KelmoFixture.h"
#include "SettingsStore.h"
#include "modKelmo.h"
#include "modURL.h"

using modURL::UrlArgs;

namespace {
void setVorn(const char *key, const QString &value)
{
    // A failed ASSERT leaves only this helper, not the test that called it, so the test would run
    // on with the old setting.
    ASSERT_TRUE(SettingsStore::SaveSetting(SettingsStore::kApp, "Vorn", key, value));
}
}

TEST_F(KelmoTest, UrlsOfPagesAndServlets)
{
    setVorn("HTTPPort", ":8080");
    // The main page's address already contains a question mark, so SiteID joins it with an
    // ampersand; a servlet's first argument starts the query. A port of 0 is left out. Command
    // numbers are translated per servlet: 3 becomes Abort for ParseTransactionData, while 4 adds
    // nothing. Code 18 has no path, so the query follows the port directly.
    const struct {
        int code;
        UrlArgs args;
        const char *url;
    } cases[] = {
        {modURL::MainPage, UrlArgs().site(7), "HTTP://127.0.0.1:8080/vornOmbrixWebApp/main_frame.jsp?Command=main&SiteID=7"},
        {modURL::AlarmsPage, UrlArgs(), "HTTP://127.0.0.1:8080/vornOmbrixWebApp/main_frame.jsp?Command=alarm"},
        {modURL::UpdateSite, UrlArgs().site(4).name("A&B Sta").dial("555 1234").address("10.1.1.1"),
         "HTTP://127.0.0.1:8080/vornOmbrixWebApp/UpdateSite?SiteID=4&SiteName=A%26B%20Sta&Phone=555%201234&IP=10.1.1.1"},
        {modURL::EventLogTrigger, UrlArgs().store(12).port(5555),
         "HTTP://127.0.0.1:8080/vornwebapp/KL_ev_trigger?StoreId=12&OmbrixPort=5555"},
        {modURL::ParseTransactionData, UrlArgs().site(3).withCommand(3).port(5556),
         "HTTP://127.0.0.1:8080/vornOmbrixWebApp/ParseTransactionData?SiteID=3&Command=Abort&OmbrixPort=5556"},
        {modURL::ParseTransactionData, UrlArgs().site(3).withCommand(4), "HTTP://127.0.0.1:8080/vornOmbrixWebApp/ParseTransactionData?SiteID=3"},
        {modURL::PurgeAlarmData, UrlArgs().site(3).withCommand(1).port(0), "HTTP://127.0.0.1:8080/vornOmbrixWebApp/PurgeAlarmData?SiteID=3&Command=cmd_PurgeOne"},
        {modURL::ConnectorOn, UrlArgs().store(9).port(5557).modemName("US Robotics #2"),
         "HTTP://127.0.0.1:8080/vornwebapp/connectorOn?StoreId=9&OmbrixPort=5557&Modem=US%20Robotics%20%232"},
        {18, UrlArgs().site(1), "HTTP://127.0.0.1:8080?SiteID=1"},
    };
    for (const auto &c : cases) EXPECT_EQ(modURL::GetURL(c.code, c.args), QString::fromLatin1(c.url)) << c.url;
    // A round's questions about many sites: one prefix, each site's id after it.
    for (int code : {int(modURL::UnviewedAlarmsExist), int(modURL::MainPage), int(modURL::AlarmsPage), 18})
        for (qint32 site : {0, 7, 100000, -3})
            EXPECT_EQ(modURL::GetSiteURLPrefix(code) + QString::number(site), modURL::GetURL(code, UrlArgs().site(site)))
                << code << " " << site;
}

TEST_F(KelmoTest, PortSettingsPathSettingsAndSimulation)
{
    // The setting may be stored with or without its colon; both forms must give exactly one.
    for (const char *port : {"8080", ":8080"}) {
        setVorn("HTTPPort", port);
        EXPECT_EQ(modURL::GetHTTPPortText(), ":8080");
    }
    setVorn("HTTPPort", "");
    EXPECT_EQ(modURL::GetURL(modURL::DelSite, UrlArgs().site(2)), "HTTP://127.0.0.1/vornOmbrixWebApp/DelSite?SiteID=2");
    // The setting replaces the page's whole path, its Command argument included, so SiteID now
    // opens the query with a question mark.
    setVorn("MainURL", "/own/main.jsp");
    EXPECT_EQ(modURL::GetURL(modURL::MainPage, UrlArgs().site(2)), "HTTP://127.0.0.1/own/main.jsp?SiteID=2");
    // Simulation switches these servlets to another application folder and adds "_s" to their
    // names. Settings saved earlier in this test still apply.
    ASSERT_TRUE(SettingsStore::SaveSetting(SettingsStore::kApp, "System", "KelmoSimulated", "True"));
    EXPECT_EQ(modURL::GetURL(modURL::ConnectorOff, UrlArgs().store(2)), "HTTP://127.0.0.1/vornSimWebApp/connectorOff_s?StoreId=2");
    EXPECT_EQ(modURL::GetURL(modURL::ConfigurationTrigger), "HTTP://127.0.0.1/vornSimWebApp/KL_cfg_trigger_s");
}

TEST_F(KelmoTest, WithoutTheListenersAddressTheUrlUsesLocalhostAndLogsIt)
{
    // Clearing the address forces the fallback, which must both yield a usable URL and leave a
    // trace in the general log.
    modKelmo::vars().LocalIPText.clear();
    EXPECT_EQ(modURL::GetURL(modURL::SiteIsActive, UrlArgs().site(5)), "HTTP://LOCALHOST/vornOmbrixWebApp/SiteIsActive?SiteID=5");
    EXPECT_TRUE(errorLog("General Errors").contains("DISPLAYED TO USER:tLocalIP not set, using LOCALHOST\r\n"));
    EXPECT_TRUE(errorLog("General Errors").contains("LONG MESSAGE:\r\n"));
}

// Every value is encoded but the characters the web application takes as they are; control
// characters (31 among them) never reach a URL raw.
TEST_F(KelmoTest, UrlEncodingOfValues)
{
    // Each character yields at most one encoded byte: é becomes %E9, its Latin-1 value and not its
    // UTF-8 pair, and U+20AC keeps only its low byte, %AC. A percent sign is itself encoded, so
    // text that is already encoded would be encoded twice.
    const struct {
        QString in;
        const char *out;
    } cases[] = {
        {"Az09-._!'()*`z", "Az09-._!'()*`z"},
        {"a b&c=d?e/f#g%h+i", "a%20b%26c%3Dd%3Fe%2Ff%23g%25h%2Bi"},
        {"[\\]^{|}~", "%5B%5C%5D%5E%7B%7C%7D%7E"},
        {QString(QChar(31)) + QChar(9) + QChar(13) + QChar(10) + QChar(0) + QChar(127), "%1F%09%0D%0A%00%7F"},
        {QString::fromUtf8("Caf\u00e9"), "Caf%E9"},
        {QString(QChar(0x20AC)), "%AC"},
    };
    for (const auto &c : cases) EXPECT_EQ(modURL::URLEncode(c.in), QString::fromLatin1(c.out)) << c.out;
}
