// Where the suite keeps its data and where it finds its own files.
#include "OmbrixFixture.h"
#include "Paths.h"
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace {
// Sets or (for a null value) unsets an environment variable for one scope.
class EnvVar {
public:
    EnvVar(const char *name, const QString &value) : m_name(name), m_had(qEnvironmentVariableIsSet(name)), m_old(qgetenv(name))
    {
        if (value.isNull())
            qunsetenv(name);
        else
            qputenv(name, value.toLocal8Bit());
    }
    ~EnvVar()
    {
        if (m_had)
            qputenv(m_name, m_old);
        else
            qunsetenv(m_name);
    }

private:
    const char *m_name;
    bool m_had;
    QByteArray m_old;
};
}

class BaseFolder : public OmbrixTest {
public:
    BaseFolder() { openDatabase = false; }
};

TEST_F(BaseFolder, FromOmbrixHomeElseTheUsersDataFolderAndCreatedWhenMissing)
{
    const QString t = env().path("t");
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
        EnvVar home("OMBRIX_HOME", c.ombrixHome), xdg("XDG_DATA_HOME", c.xdgDataHome), user("HOME", c.home);
        ASSERT_FALSE(QFileInfo::exists(c.expected));
        EXPECT_EQ(Paths::baseFolder(), c.expected);
        EXPECT_TRUE(QFileInfo(c.expected).isDir());
        EXPECT_EQ(QFileInfo(c.expected).permissions() & (QFileDevice::ReadGroup | QFileDevice::ExeGroup | QFileDevice::ReadOther
                                                          | QFileDevice::ExeOther | QFileDevice::WriteGroup | QFileDevice::WriteOther),
                  0) << "the user's only";
        EXPECT_EQ(Paths::subFolder("log"), c.expected + "/log");
    }
}
