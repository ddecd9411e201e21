// The listeners that take words from local peers, at their boundary: the site manager's notice
// and status ports and the status listener of the poller and the terminal. A real second user
// ("nobody") forges words, keeping its end open or closing at once; the suite's own senders are
// served at once, as root and as a plain user.
#include "OmbrixFixture.h"
#include "OtherUser.h"
#include "PeerUser.h"
#include "SettingsStore.h"
#include "SimulatorProcess.h"
#include "StatusListener.h"
#include "VornListener.h"
#include "modKelmo.h"
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QThread>
#include <algorithm>
#include <fcntl.h>
#include <list>
#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {
bool waitFor(const std::function<bool()> &done, int ms = 5000)
{
    const QDeadlineTimer deadline(ms);
    while (!done()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    return true;
}

// Waits for a child without running this process's events: a listener here comes to the child's
// connection only once the child has closed it and ended, and its end has gone on to the state that
// keeps no owner (right after the close the kernel may still name it).
int finishUnserved(pid_t pid)
{
    const QDeadlineTimer deadline(10000);
    int status = 0;
    while (waitpid(pid, &status, WNOHANG) != pid) {
        if (deadline.hasExpired()) {
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
            return -1;
        }
        QThread::msleep(2);
    }
    QThread::msleep(150);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

QString logOf(const char *name)
{
    QFile f(QDir(qEnvironmentVariable("OMBRIX_HOME")).filePath(QStringLiteral("log/%1_log.txt").arg(QLatin1String(name))));
    return f.open(QIODevice::ReadOnly) ? QString::fromLatin1(f.readAll()) : QString();
}

// A port nothing listens on now.
quint16 freePort()
{
    QTcpServer s;
    s.listen(QHostAddress::LocalHost, 0);
    return s.serverPort();
}

// Set in the copy of this binary that runs as the plain user.
constexpr const char *kPlainRun = "OMBRIX_INTERFERENCE_PLAIN_USER";
}

class LocalListeners : public OmbrixTest {
protected:
    LocalListeners() { openDatabase = false; }
    void SetUp() override
    {
        OmbrixTest::SetUp();
        modKelmo::resetState();
        QString error;
        noticePort = freePort();
        ASSERT_TRUE(notices.listen(noticePort, &error)) << error.toStdString();
        vornPort = freePort();
        ASSERT_TRUE(status.listen(vornPort, &error)) << error.toStdString();
        const quint16 first = freePort();
        ASSERT_GT(boxStatus.ListenForStatus(first, first), 0);
        boxPort = quint16(boxStatus.localPort());
        QObject::connect(&notices, &VornListener::received, [this](const QByteArray &n) { got << "notice " + n; });
        QObject::connect(&status, &VornLink::notice, [this](const QString &w) { got << "status " + w.toLatin1(); });
        QObject::connect(&boxStatus, &StatusListener::statusLine, [this](const QString &l) { got << "box " + l.toLatin1(); });
    }
    void TearDown() override
    {
        modKelmo::resetState();
        OmbrixTest::TearDown();
    }

    VornListener notices{QStringLiteral("wskAlarmListener"), VornListener::noticeWordsFromUnidentified()};
    VornListener status{QStringLiteral("wskVorn"), VornListener::statusWordsFromUnidentified()};
    StatusListener boxStatus;
    quint16 noticePort = 0, vornPort = 0, boxPort = 0;
    QList<QByteArray> got;
};

// A sender that writes its text and leaves the closing to the listener is served as soon as the
// text is there, and hears the close; the suite's own sender (vornsim --send, the one-notice sender
// of the stand-in) the same.
TEST_F(LocalListeners, HonestSendersAreEachServedWithinASecond)
{
    const struct {
        quint16 port;
        QByteArray text, seen;
    } cases[] = {
        {noticePort, "ALARMLOGDOWNLOADED 12", "notice ALARMLOGDOWNLOADED 12"},
        {vornPort, "VornOK", "status VornOK"},
        {boxPort, "JQXONLINE 7 127.0.0.1", "box JQXONLINE 7 127.0.0.1"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.seen.toStdString());
        qint64 slowest = 0;
        int served = 0;
        for (int i = 0; i < 20; ++i) {
            got.clear();
            QTcpSocket sender;
            sender.connectToHost(QHostAddress::LocalHost, c.port);
            ASSERT_TRUE(waitFor([&] { return sender.state() == QAbstractSocket::ConnectedState; }));
            QElapsedTimer sent;
            sender.write(c.text);
            sent.start();
            if (!waitFor([&] { return !got.isEmpty() && sender.state() == QAbstractSocket::UnconnectedState; }, 3000))
                continue;
            slowest = qMax(slowest, sent.elapsed());
            served += got == QList<QByteArray>{c.seen} ? 1 : 0;
        }
        EXPECT_EQ(served, 20) << "running as user " << getuid();
        EXPECT_LT(slowest, 1000) << "ms from the text to its handling and the close";

        // Twenty at once: each connection is served on its own, none cut by the next.
        got.clear();
        std::list<QProcess> senders;
        const auto allEnded = [&senders] {
            return std::all_of(senders.begin(), senders.end(), [](const QProcess &p) { return p.state() == QProcess::NotRunning; });
        };
        for (int i = 0; i < 20; ++i) {
            senders.emplace_back().start(SimulatorProcess::programPath(QStringLiteral("vornsim")),
                                         {QStringLiteral("--send"), QString::number(c.port), QString::fromLatin1(c.text)});
        }
        EXPECT_TRUE(waitFor(allEnded, 20000));
        for (const QProcess &p : senders)
            EXPECT_EQ(p.exitCode(), 0);
        EXPECT_EQ(got, QList<QByteArray>(20, c.seen)) << "running as user " << getuid();
    }
}

// The same with the listeners and the senders of a plain user: this test run again as "nobody".
TEST_F(LocalListeners, HonestSendersAreServedAsAPlainUserToo)
{
    if (qEnvironmentVariableIsSet(kPlainRun))
        GTEST_SKIP() << "this is the plain user's run";
    if (const QString why = OtherUser::unavailable(); !why.isEmpty())
        GTEST_SKIP() << why.toStdString() << "; as that user the test above is the plain user's case";
    const QByteArray self = QCoreApplication::applicationFilePath().toLocal8Bit();
    if (access(self.constData(), R_OK | X_OK) != 0)
        GTEST_SKIP() << "this test binary cannot be read here";
    QTemporaryDir home(QStringLiteral("/tmp/ombrix-plain-XXXXXX"));
    ASSERT_TRUE(home.isValid());
    ASSERT_EQ(chown(home.path().toLocal8Bit().constData(), OtherUser::kUid, OtherUser::kUid), 0);
    const QByteArray out = QDir(home.path()).filePath(QStringLiteral("out.txt")).toLocal8Bit();
    // Everything the child needs is made before the fork.
    std::vector<QByteArray> args{self, "--gtest_filter=LocalListeners.HonestSendersAreEachServedWithinASecond"};
    std::vector<QByteArray> env{QByteArray(kPlainRun) + "=1", "HOME=" + home.path().toLocal8Bit(),
                                "TMPDIR=" + home.path().toLocal8Bit(), "PATH=/usr/bin:/bin", "QT_QPA_PLATFORM=offscreen",
                                "LC_ALL=C.UTF-8"};
    std::vector<char *> argv, envp;
    for (QByteArray &a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    for (QByteArray &e : env)
        envp.push_back(e.data());
    envp.push_back(nullptr);
    const int fd = open(out.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    ASSERT_GE(fd, 0);
    const pid_t pid = fork();
    if (pid == 0) {
        dup2(fd, 1);
        dup2(fd, 2);
        if (setgroups(0, nullptr) != 0 || setgid(OtherUser::kUid) != 0 || setuid(OtherUser::kUid) != 0)
            _exit(120);
        execve(argv[0], argv.data(), envp.data());
        _exit(121);
    }
    close(fd);
    ASSERT_GT(pid, 0);
    int status = 0;
    const QDeadlineTimer deadline(120000);
    while (waitpid(pid, &status, WNOHANG) != pid) {
        if (deadline.hasExpired()) {
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
            FAIL() << "the plain user's run did not end";
        }
        QThread::msleep(20);
    }
    QFile f(QString::fromLocal8Bit(out));
    const QString text = f.open(QIODevice::ReadOnly) ? QString::fromLocal8Bit(f.readAll()) : QString();
    ASSERT_TRUE(WIFEXITED(status)) << text.toStdString();
    if (WEXITSTATUS(status) == 121)
        GTEST_SKIP() << "the plain user cannot run this test binary here (" << self.constData() << ")";
    EXPECT_EQ(WEXITSTATUS(status), 0) << text.toStdString();
    EXPECT_TRUE(text.contains("[  PASSED  ] 1 test")) << text.toStdString();
}

// Another user's words: refused before they are read while its end is open, and word by word once
// its end is gone. No word of it opens a relay, puts a box on line or tells that the web
// application is ready; of a closed sender only a line of the launch-status window is taken.
TEST_F(LocalListeners, AnotherUsersForgedWordsAreActedOnByNoListener)
{
    if (const QString why = OtherUser::unavailable(); !why.isEmpty())
        GTEST_SKIP() << why.toStdString();
    modKelmo::vars().BoxLinkState = modKelmo::BoxWaiting;
    boxStatus.attachToKelmo();
    const struct {
        quint16 port;
        QByteArray text;
    } forged[] = {
        {noticePort, "JQXREQUEST 1 127.0.0.1"},
        {noticePort, "ALARMLOGDOWNLOADED 12"},
        {vornPort, "VornOK"},
        {vornPort, "VornSHUTDOWN"},
        {boxPort, "JQXONLINE 7 127.0.0.1"},
        {boxPort, "ALARMLOGDOWNLOADED"},
        {boxPort, "STATUS 16387"},
    };
    for (const bool closeAtOnce : {false, true}) {
        SCOPED_TRACE(closeAtOnce ? "closed at once" : "kept open");
        for (const auto &f : forged) {
            SCOPED_TRACE(f.text.toStdString());
            const pid_t pid = OtherUser::sendNotice(f.port, f.text, closeAtOnce);
            EXPECT_EQ(closeAtOnce ? finishUnserved(pid) : OtherUser::finish(pid), 0);
            waitFor([] { return false; }, closeAtOnce ? 400 : 50); // a late handling would come meanwhile
        }
        EXPECT_EQ(got, QList<QByteArray>());
        EXPECT_FALSE(modKelmo::vars().bBoxOnline);
        EXPECT_EQ(modKelmo::vars().BoxAddress, QString());
        EXPECT_EQ(modKelmo::vars().BoxLinkState, modKelmo::BoxWaiting);
    }
    const QString site = logOf("ombrix_s");
    const QString box = logOf(qPrintable(QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName()));
    EXPECT_EQ(site.count("A connection of another user was refused."), 4) << site.toStdString();
    EXPECT_EQ(site.count("A word from a sender whose end was closed already was refused."), 4) << site.toStdString();
    EXPECT_EQ(box.count("A connection of another user was refused."), 3) << box.toStdString();
    EXPECT_EQ(box.count("A word from a sender whose end was closed already was refused."), 3) << box.toStdString();
    EXPECT_TRUE(box.contains("the word \"JQXONLINE\"")) << box.toStdString();

    // A sender that cannot be identified changes nothing on the notice port and the status
    // listener (no box closed, no wait's allowance renewed); on the status port it adds a line.
    modKelmo::vars().BoxWaitSeconds = 9;
    for (const auto &f : {std::pair{noticePort, QByteArray("NOALARMLOGDOWNLOADED x")}, std::pair{vornPort, QByteArray("APACHEOK")},
                          std::pair{boxPort, QByteArray("ALARMLOGOPERATIONALIVE")}})
        EXPECT_EQ(finishUnserved(OtherUser::sendNotice(f.first, f.second, true)), 0);
    EXPECT_TRUE(waitFor([&] { return got.size() == 1; })) << got.size();
    waitFor([] { return false; }, 400);
    EXPECT_EQ(got, QList<QByteArray>{"status APACHEOK"});
    EXPECT_EQ(modKelmo::vars().BoxWaitSeconds, 9);
    EXPECT_EQ(logOf("ombrix_s").count("A word from a sender whose end was closed already was refused."), 5);
    const QString boxAfter = logOf(qPrintable(QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName()));
    EXPECT_EQ(boxAfter.count("A word from a sender whose end was closed already was refused."), 4) << boxAfter.toStdString();
    EXPECT_TRUE(boxAfter.contains("the word \"ALARMLOGOPERATIONALIVE\": the words of a sender that cannot be identified change nothing."))
        << boxAfter.toStdString();
}

// A web application under its own account: the setting names it, and then its words are taken
// as this user's; nothing else widens the listeners.
TEST_F(LocalListeners, TheSettingNamesTheWebApplicationsAccount)
{
    if (const QString why = OtherUser::unavailable(); !why.isEmpty())
        GTEST_SKIP() << why.toStdString();
    ASSERT_TRUE(SettingsStore::SaveSetting(SettingsStore::kApp, QStringLiteral("Vorn"), QStringLiteral("WebApplicationUsers"),
                                           QStringLiteral("nobody")));
    QString error;
    ASSERT_TRUE(status.listen(vornPort, &error)) << error.toStdString();
    ASSERT_EQ(boxStatus.ListenForStatus(boxPort, boxPort), boxPort);
    EXPECT_EQ(OtherUser::finish(OtherUser::sendNotice(vornPort, "VornOK")), 0);
    EXPECT_EQ(OtherUser::finish(OtherUser::sendNotice(boxPort, "JQXONLINE 7 127.0.0.1")), 0);
    EXPECT_TRUE(waitFor([&] { return got.size() == 2; }));
    EXPECT_EQ(got, (QList<QByteArray>{"status VornOK", "box JQXONLINE 7 127.0.0.1"}));
    // The notice port was started before the setting: it still serves only this user.
    EXPECT_EQ(OtherUser::finish(OtherUser::sendNotice(noticePort, "JQXREQUEST 1 127.0.0.1")), 0);
    waitFor([] { return false; }, 100);
    EXPECT_EQ(got.size(), 2);
}
