// The sending window's seam and the failure notice.
#include "IEmailProcessor.h"
#include "OmbrixFixture.h"
#include "clsSenderApi.h"
#include "frmEmailErrorsDialog.h"
#include "MailDocuments.h"
#include "modMessagePackager.h"
#include "modUtilities.h"
#include <QLabel>
#include <QPushButton>
#include <QTest>

namespace mp = modMessagePackager;

namespace {
// A sending window that answers each message at once with a chosen code.
struct FakeProcessor : IEmailProcessor {
    // alive rises here and falls in the destructor, so a test can tell whether a window was loaded
    // twice or left behind. It is static, like tested, because the test never holds the fake
    // itself.
    explicit FakeProcessor(MessageDone d) : done(std::move(d)) { ++alive; }
    ~FakeProcessor() override { --alive; }
    // done runs before the call returns, so a test can look at the result straight away without an
    // event loop. The code is 0 with at least one recipient and 1 with none.
    bool SendMessage(qint32 id, const collRecepientListInfo &r, const collAlarmListInfo &, const MessageHeaderRecord &,
                     const MessageGroupRecord &) override
    {
        done(id, r.Count() ? 0 : 1);
        return true;
    }
    bool TestServer(const QString &address, qint32 port) override
    {
        tested = address + ':' + QString::number(port);
        return port == 25;
    }
    QString GetLastESMTPErrorMsg() const override { return {}; }
    MessageDone done;
    static inline int alive = 0;
    static inline QString tested;
};
}

class SenderWindowsTest : public OmbrixTest {
protected:
    // Factory, tasks and log are global and would leak into the next test. The messageDone task
    // also captures a local of the test body, which is gone by now, so it must not stay installed.
    void TearDown() override
    {
        EmailProcessorRegistry::setFactory(nullptr);
        mp::tasks() = mp::Tasks();
        modUtilities::ResetSenderLogText();
        OmbrixTest::TearDown();
    }
};

TEST_F(SenderWindowsTest, TheTransportPlugsInAsTheSendingWindow)
{
    // The factory has to be in place before Create, since that is when the window is loaded.
    EmailProcessorRegistry::setFactory([](MessageDone done) { return std::make_unique<FakeProcessor>(std::move(done)); });
    QList<std::pair<qint32, qint32>> results;
    mp::tasks().messageDone = [&](qint32 id, qint32 code) { results.append({id, code}); };
    mp::state() = mp::State();
    mp::Main();
    auto api = clsSenderApi::Create();
    ASSERT_TRUE(api);
    EXPECT_TRUE(mp::mPackager_isFormLoaded("frmEmailProcessor"));
    EXPECT_TRUE(modUtilities::SenderLogText().startsWith("Loading frmEmailProcessor\r\n"));
    EXPECT_EQ(FakeProcessor::alive, 1);
    api->Connect(); // loads no second one
    EXPECT_EQ(FakeProcessor::alive, 1);

    // The port travels as text and arrives as a number: "025" reaches the fake as 25, the one port
    // it accepts, while 26 comes back as retStat_Failed.
    EXPECT_EQ(api->TestServer(MailDocuments::WriteTestServer("127.0.0.1", "025")), retStat_OK);
    EXPECT_EQ(FakeProcessor::tested, "127.0.0.1:25");
    EXPECT_EQ(api->TestServer(MailDocuments::WriteTestServer("127.0.0.1", "26")), retStat_Failed);

    collRecepientListInfo nobody;
    // The empty list makes the fake answer with code 1, which must reach the messageDone task
    // together with id 5.
    ASSERT_TRUE(mp::emailProcessor()->SendMessage(5, nobody, {}, {}, {}));
    EXPECT_EQ(results, (QList<std::pair<qint32, qint32>>{{5, 1}}));
    // Letting go of the API object must also destroy the window it loaded.
    api.reset();
    EXPECT_EQ(FakeProcessor::alive, 0);
}

TEST_F(SenderWindowsTest, FailureNoticeIsOneModelessWindow)
{
    frmEmailErrorsDialog *first = frmEmailErrorsDialog::ShowNotice();
    EXPECT_EQ(frmEmailErrorsDialog::ShowNotice(), first);
    EXPECT_FALSE(first->isModal());
    EXPECT_EQ(first->windowTitle(), "Error");
    EXPECT_TRUE(first->lblMessage->text().startsWith("Errors have occurred while sending e-mail."));
    first->OKButton->click();
    // The window need not be gone when click returns, so events are run until current() is null,
    // for at most 5 seconds.
    EXPECT_TRUE(QTest::qWaitFor([] { return frmEmailErrorsDialog::current() == nullptr; }, 5000));
}
