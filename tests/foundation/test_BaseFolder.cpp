// Where the suite keeps its data and where it finds its own files.
#include "OmbrixFixture.h"
#include "Paths.h"
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {
// Sets or (for a null value) unsets an environment variable for one scope.
class EnvVar {
public:
    // The old state is read in the initialiser list, before the body changes the variable. A null
    // value unsets it, while an empty string that is not null sets it to empty; the cases below
    // use both.
    EnvVar(const char *name, const QString &value) : m_name(name), m_had(qEnvironmentVariableIsSet(name)), m_old(qgetenv(name))
    {
        if (value.isNull())
            qunsetenv(name);
        else
            qputenv(name, value.toLocal8Bit());
    }
    ~EnvVar()
    {
        // qgetenv returns an empty array both for an unset variable and for an empty one, so m_had
        // decides whether to restore or to unset.
        if (m_had)
            qputenv(m_name, m_old);
        else
            qunsetenv(m_name);
    }

private:
    // Keeps the pointer without copying the text, so the name must outlive the object; the string
    // literals passed here do.
    const char *m_name;
    bool m_had;
    QByteArray m_old;
};
}

class BaseFolder : public OmbrixTest {
public:
    // Set in the constructor because GoogleTest runs it before SetUp().
    BaseFolder() { openDatabase = false; }
};

TEST_F(BaseFolder, FromOmbrixHomeElseTheUsersDataFolderAndCreatedWhenMissing)
{
    const QString t = env().path("t");
    // Every row expects a folder of its own, since the loop requires that it does not exist
    // beforehand. An empty OMBRIX_HOME counts as unset, and a relative XDG_DATA_HOME is passed
    // over for the folder under HOME.
    const struct {
        QString ombrixHome, xdgDataHome, home, expected;
    } cases[] = {
        {t + "/site/a", t + "/xdg", t + "/home", t + "/site/a"},
        {QString(), t + "/xdg", t + "/home", t + "/xdg/Ombrix"},
        {"", t + "/xdg2", t + "/home", t + "/xdg2/Ombrix"},
        {QString(), QString(), t + "/home", t + "/home/.local/share/Ombrix"},
        {QString(), "relative/xdg", t + "/home2", t + "/home2/.local/share/Ombrix"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.expected.toStdString());
        // Destroyed at the end of each pass, so every case starts from the process's real
        // environment.
        EnvVar home("OMBRIX_HOME", c.ombrixHome), xdg("XDG_DATA_HOME", c.xdgDataHome), user("HOME", c.home);
        ASSERT_FALSE(QFileInfo::exists(c.expected));
        EXPECT_EQ(Paths::baseFolder(), c.expected);
        EXPECT_TRUE(QFileInfo(c.expected).isDir());
        // Masks out everything except the group and other bits, so 0 means that nobody but the
        // owner has access.
        EXPECT_EQ(QFileInfo(c.expected).permissions() & (QFileDevice::ReadGroup | QFileDevice::ExeGroup | QFileDevice::ReadOther
                                                          | QFileDevice::ExeOther | QFileDevice::WriteGroup | QFileDevice::WriteOther),
                  0) << "the user's only";
        EXPECT_EQ(Paths::subFolder("log"), c.expected + "/log");
    }
}

namespace {
// Global because a Qt message handler is a plain function and cannot carry a list of its own.
QStringList g_warnings;
void keepWarning(QtMsgType type, const QMessageLogContext &, const QString &text)
{
    if (type == QtWarningMsg)
        g_warnings << text;
}
}

// A base folder found open to others: the suite's own is made the user's only; one the user
// named in OMBRIX_HOME is left, with a warning (once a process).
TEST_F(BaseFolder, AnOpenBaseFolderIsMadePrivateUnlessTheUserChoseIt)
{
    const QString t = env().path("open");
    const QFileDevice::Permissions open = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner
                                          | QFileDevice::ReadGroup | QFileDevice::ExeGroup | QFileDevice::ReadOther
                                          | QFileDevice::ExeOther;
    const QString own = t + "/xdg/Ombrix", chosen = t + "/chosen";
    // The permissions are set explicitly, because those from mkpath depend on the umask.
    for (const QString &f : {own, chosen}) {
        ASSERT_TRUE(QDir().mkpath(f));
        ASSERT_TRUE(QFile::setPermissions(f, open));
    }
    g_warnings.clear();
    // Only EXPECT checks stand between here and the restoring call: a failing ASSERT would return
    // at once and leave keepWarning installed.
    const QtMessageHandler previous = qInstallMessageHandler(keepWarning);
    {
        EnvVar home("OMBRIX_HOME", QString()), xdg("XDG_DATA_HOME", t + "/xdg");
        EXPECT_EQ(Paths::baseFolder(), own);
    }
    // Asked twice to show that the second call adds no warning. As the warning comes once a
    // process, an earlier test that caused it would also upset the count below.
    for (int i = 0; i < 2; ++i) {
        EnvVar home("OMBRIX_HOME", chosen);
        EXPECT_EQ(Paths::baseFolder(), chosen);
    }
    qInstallMessageHandler(previous);
    // Qt reports the current user's rights in the User bits besides the Owner bits. They are
    // masked out so that the rest can be compared with the owner, group and other bits.
    EXPECT_EQ(QFileInfo(own).permissions() & ~(QFileDevice::ReadUser | QFileDevice::WriteUser | QFileDevice::ExeUser),
              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    EXPECT_EQ(QFileInfo(chosen).permissions() & ~(QFileDevice::ReadUser | QFileDevice::WriteUser | QFileDevice::ExeUser), open);
    // An ASSERT, because the lines below read g_warnings[0]. One entry also means that making the
    // suite's own folder private gave no warning.
    ASSERT_EQ(g_warnings.size(), 1) << g_warnings.join('\n').toStdString();
    EXPECT_TRUE(g_warnings[0].contains(chosen + " may be read by other users")) << g_warnings[0].toStdString();
    EXPECT_TRUE(g_warnings[0].contains("OMBRIX_HOME"));
}
