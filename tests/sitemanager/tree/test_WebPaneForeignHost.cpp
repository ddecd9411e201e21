// The web page window's pane against a foreign host on a second interface (a veth pair into a
// network namespace): a page of the web application that points WebRTC, redirects, preconnects and
// prefetches there makes no connection and sends no datagram there.
#include "ForeignHost.h"
#include "SettingsStore.h"
#include "SiteManagerFakes.h"
#include "TreeCommandsFixture.h"
#include "WebApplicationPages.h"
#include "WebPageText.h"
#include <QPushButton>
#include <QTest>
#include <algorithm>

namespace {
class WebPaneForeignHost : public TreeCommandsTest {
protected:
    void SetUp() override
    {
        TreeCommandsTest::SetUp();
        if (!foreign.unavailable().isEmpty())
            GTEST_SKIP() << "no foreign host: " << foreign.unavailable().toStdString();
        ASSERT_TRUE(own.server.isListening());
        SettingsStore::SaveSetting(SettingsStore::kApp, "Vorn", "HTTPPort", QString::number(own.server.serverPort()));
        there = foreign.address().toLatin1();
        away = "http://" + there + ':' + QByteArray::number(foreign.tcpPort());
    }
    // Shows `body` as the web application's page through the program's opener and waits until the
    // page has asked for every path of `ends` ("/done-<name>" when its script calls done(name)).
    void show(const QByteArray &body, const QStringList &ends)
    {
        own.page = "<html><head><title>Own page</title></head><body><p>Own page</p>"
                   "<script>const done = n => fetch('/done-' + n);</script>" + body + "</body></html>";
        openers.OpenBrowser(21, QStringLiteral("HTTP://127.0.0.1:%1/page").arg(own.server.serverPort()));
        browser = shownBrowser();
        ASSERT_NE(browser, nullptr);
        EXPECT_TRUE(waitForPageText(*browser->webVorn, "Own page").startsWith("Own page"));
        EXPECT_TRUE(QTest::qWaitFor([&] {
            return std::all_of(ends.begin(), ends.end(), [&](const QString &e) { return own.paths.contains(e); });
        }, 30000)) << own.paths.join(' ').toStdString();
        QTest::qWait(1000); // a late attempt would arrive meanwhile
        EXPECT_TRUE(browser->webVorn->errorText().isEmpty()) << browser->webVorn->errorText().toStdString();
    }

    ForeignHost foreign;
    OwnPages own;
    MainWindowOpeners openers{window, {}};
    frmBrowser *browser = nullptr;
    QByteArray there, away;
};
}

// STUN and TURN (UDP, TCP, TLS) servers there, and remote candidates there for UDP and TCP: no
// datagram and no connection attempt arrives. The page itself still shows and runs.
TEST_F(WebPaneForeignHost, WebRtcSendsNothingToAForeignHost)
{
    const QByteArray servers = "[{urls: 'stun:" + there + ":3478'}, {urls: ['turn:" + there + ":3478?transport=udp', "
                               "'turn:" + there + ":3478?transport=tcp', 'turns:" + there + ":5349?transport=tcp'], "
                               "username: 'u', credential: 'p'}]";
    show("<script>"
         "try {"
         "  const pc = new RTCPeerConnection({iceServers: " + servers + "});"
         "  pc.createDataChannel('x');"
         "  pc.onicegatheringstatechange = () => { if (pc.iceGatheringState === 'complete') done('gathered'); };"
         "  setTimeout(() => done('gathered'), 6000);"
         "  const peer = new RTCPeerConnection();"
         "  pc.createOffer().then(o => pc.setLocalDescription(o))"
         "    .then(() => peer.setRemoteDescription(pc.localDescription))"
         "    .then(() => peer.createAnswer()).then(a => peer.setLocalDescription(a))"
         "    .then(() => pc.setRemoteDescription(peer.localDescription))"
         "    .then(() => Promise.allSettled(["
         "      pc.addIceCandidate({candidate: 'candidate:1 1 udp 2122260223 " + there + " 4000 typ host', sdpMid: '0', sdpMLineIndex: 0}),"
         "      pc.addIceCandidate({candidate: 'candidate:2 1 tcp 1518280447 " + there + " 4001 typ host tcptype passive', sdpMid: '0', sdpMLineIndex: 0})]))"
         "    .then(() => done('candidates'), () => done('candidates'));"
         "} catch (e) { done('gathered'); done('candidates'); }"
         "</script>",
         {"/done-gathered", "/done-candidates"});
    EXPECT_EQ(foreign.arrived(), QStringList()) << "arrived at " << there.constData();
}

// Sub-resources and a frame answered with a redirect there, a preconnect, a DNS prefetch, a
// prefetch and a preload there: nothing arrives; a redirect to the web application's own address
// is still followed.
TEST_F(WebPaneForeignHost, RedirectsPreconnectsAndPrefetchesReachNoForeignHost)
{
    for (const char *path : {"/moved-img", "/moved-frame", "/moved-fetch", "/moved-script"})
        own.redirects.insert(path, away + "/" + QByteArray(path + 7));
    own.redirects.insert("/moved-own", "/own-target");
    show("<link rel='preconnect' href='" + away + "'>"
         "<link rel='dns-prefetch' href='" + away + "'>"
         "<link rel='prefetch' href='" + away + "/prefetch'>"
         "<link rel='preload' as='image' href='" + away + "/preload'>"
         "<img src='/moved-img' onload=\"done('img')\" onerror=\"done('img')\">"
         "<iframe src='/moved-frame'></iframe>"
         "<script src='/moved-script' onload=\"done('script')\" onerror=\"done('script')\"></script>"
         "<script>"
         "fetch('/moved-fetch').then(() => done('fetch'), () => done('fetch'));"
         "fetch('/moved-own').then(() => done('own'), () => done('own'));"
         "</script>",
         {"/done-img", "/moved-frame", "/done-script", "/done-fetch", "/done-own"});
    EXPECT_TRUE(own.paths.contains("/own-target")) << own.paths.join(' ').toStdString();
    EXPECT_EQ(foreign.arrived(), QStringList()) << "arrived at " << there.constData();
}
