/*
 * Gives each test a private installation and clears it away afterwards. SetUp() resets the
 * program-wide state, builds a TestEnvironment that points environment variables, settings and
 * data sources at temporary places and installs recording hooks, then opens the database unless
 * the fixture opted out. TearDown() resets the state again and destroys the environment, which
 * closes the connections and puts the variables back. The SQL helpers work on the main connection
 * and report a failing statement as a test failure.
 */
#include "OmbrixFixture.h"
#include "FoundationState.h"
#include "ODBC_DSN.h"
#include "OmbrixADODB.h"
#include "modErrorLog.h"
#include "modModelessMsgBox.h"
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcessEnvironment>
#include <QSettings>
#include <QTimer>
#include <QSqlError>
#include <QSqlQuery>
#include <odbcinst.h>
#include <vector>

TestEnvironment::TestEnvironment()
    : m_dir(std::make_unique<QTemporaryDir>())
{
    m_oldHome = qgetenv("OMBRIX_HOME");
    m_oldOdbc = qgetenv("ODBCINI");
    m_oldXdg = qgetenv("XDG_CONFIG_HOME");
    QDir(m_dir->path()).mkpath(QStringLiteral("config"));
    qputenv("OMBRIX_HOME", m_dir->path().toLocal8Bit());
    qputenv("ODBCINI", odbcIni().toLocal8Bit());
    // Must come after ODBCINI is set, or it would empty the data sources of the user running the
    // tests.
    clearDataSources();
    qputenv("XDG_CONFIG_HOME", path(QStringLiteral("config")).toLocal8Bit());
    // QSettings works out its default paths once per process, so the changed variable alone would
    // not move them for a later test.
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, path(QStringLiteral("config")));
    foundation::ResetState();
    OmbrixADODB::AllowDatabaseCreation(true); // each test makes its own database
    installHooks();
}

void TestEnvironment::installHooks()
{
    // The hooks capture this object and must not be called once it is gone. They return without
    // waiting, so retries run at full speed.
    OmbrixADODB::setPauseFunction([this](int ms) { pauses.append(ms); });
    modErrorLog::setPauseFunction([this](int ms) { logPauses.append(ms); });
    modModelessMsgBox::setHandler([this](const QString &prompt, int style, const QString &) {
        prompts.append(prompt);
        return answer ? answer(prompt, style) : modModelessMsgBox::defaultResult(style);
    });
}

TestEnvironment::~TestEnvironment()
{
    // The connections close while their data source and database file still exist; the temporary
    // folder goes last, with m_dir.
    OmbrixADODB::CloseConnection();
    OmbrixADODB::CloseNewDBConnection();
    clearDataSources();
    QFile::remove(odbcIni());
    foundation::ResetState();
    qputenv("OMBRIX_HOME", m_oldHome);
    qputenv("ODBCINI", m_oldOdbc);
    qputenv("XDG_CONFIG_HOME", m_oldXdg);
}

QString TestEnvironment::base() const { return m_dir->path(); }
QString TestEnvironment::path(const QString &rel) const { return QDir(m_dir->path()).filePath(rel); }
// unixODBC caches what it read from the data-source file under the name "odbc.ini", whatever file
// $ODBCINI names, and forgets only on its own writes. So every test of a process uses one file,
// emptied through the installer calls at the start and end of each test.
QString TestEnvironment::odbcIni() const
{
    static const QString file = QDir(QDir::tempPath()).filePath(
        QStringLiteral("ombrix-test-odbc-%1.ini").arg(QCoreApplication::applicationPid()));
    return file;
}

void TestEnvironment::clearDataSources()
{
    // Limits the installer calls to the user's data sources, the file ODBCINI names, and keeps
    // them off the system-wide ones.
    SQLSetConfigMode(ODBC_USER_DSN);
    std::vector<char> buf(1 << 16, '\0');
    const int n = SQLGetPrivateProfileString(nullptr, nullptr, "", buf.data(), int(buf.size()), "odbc.ini");
    // With no section given, the call lists the section names separated by NUL, so "A\0B" yields A
    // and B. A negative result counts as an empty list, and writing a section with a null entry
    // deletes it.
    const QList<QByteArray> sections = QByteArray(buf.data(), qMax(0, n)).split('\0');
    for (const QByteArray &section : sections) {
        if (!section.isEmpty())
            SQLWritePrivateProfileString(section.constData(), nullptr, nullptr, "odbc.ini");
    }
}

QStringList TestEnvironment::processEnvironment() const
{
    QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
    e.insert(QStringLiteral("OMBRIX_HOME"), base());
    e.insert(QStringLiteral("ODBCINI"), odbcIni());
    e.insert(QStringLiteral("XDG_CONFIG_HOME"), path(QStringLiteral("config")));
    // Lets a child program with windows run without a display.
    e.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    return e.toStringList();
}

void OmbrixTest::resetProgramState() { foundation::ResetState(); }

// Keeps the same environment, so the folder stays and the recorded prompts and pauses carry on;
// only the hooks are installed again.
void OmbrixTest::resetMidTest()
{
    resetProgramState();
    m_env->installHooks();
}

void OmbrixTest::SetUp()
{
    resetProgramState();
    m_env = std::make_unique<TestEnvironment>();
    if (openDatabase) {
        QString error;
        // A fatal failure here makes GoogleTest skip the test body, so no test runs without its
        // database.
        ASSERT_TRUE(OmbrixADODB::OpenConnection(QString(), &error)) << error.toStdString();
    }
}

void OmbrixTest::clearProgramEnd()
{
    // The queued exit makes exec() return even when no end was pending.
    QTimer::singleShot(0, QCoreApplication::instance(), [] { QCoreApplication::exit(0); });
    QCoreApplication::exec();
}

void OmbrixTest::TearDown()
{
    resetProgramState();
    m_env.reset();
}

void OmbrixTest::makeForeignDatabase(const QString &file)
{
    ASSERT_TRUE(ODBC_DSN::CreateDSN("Scratch", file));
    {
        // The inner block ends the life of the query and the connection handle, which Qt requires
        // before removeDatabase().
        QSqlDatabase db = QSqlDatabase::addDatabase("QODBC", "scratch");
        db.setDatabaseName("Scratch");
        ASSERT_TRUE(db.open());
        QSqlQuery q(db);
        ASSERT_TRUE(q.exec("CREATE TABLE [Invoices] ([No] INTEGER)"));
    }
    QSqlDatabase::removeDatabase("scratch");
    ASSERT_TRUE(ODBC_DSN::RemoveDSN("Scratch"));
}

// A result without rows also gives an invalid QVariant, but only a failed statement is reported.
QVariant OmbrixTest::scalar(const QString &sql, const QVariantList &params)
{
    QSqlQuery q(OmbrixADODB::MainConnection());
    q.prepare(sql);
    for (const QVariant &v : params)
        q.addBindValue(OmbrixADODB::sqlValue(v));
    if (!q.exec()) {
        ADD_FAILURE() << "SQL failed: " << sql.toStdString() << ": " << q.lastError().text().toStdString();
        return QVariant();
    }
    return q.next() ? q.value(0) : QVariant();
}

bool OmbrixTest::exec(const QString &sql, const QVariantList &params)
{
    QSqlQuery q(OmbrixADODB::MainConnection());
    q.prepare(sql);
    for (const QVariant &v : params)
        q.addBindValue(OmbrixADODB::sqlValue(v));
    const bool ok = q.exec();
    if (!ok)
        ADD_FAILURE() << "SQL failed: " << sql.toStdString() << ": " << q.lastError().text().toStdString();
    return ok;
}

// The table and condition become part of the SQL text, and only the parameters are bound: "T",
// "[No] = ?" and {5} run "SELECT count(*) FROM T WHERE [No] = ?" with 5. A failed statement
// returns 0 besides the reported failure.
int OmbrixTest::count(const QString &table, const QString &where, const QVariantList &params)
{
    QString sql = QStringLiteral("SELECT count(*) FROM ") + table;
    if (!where.isEmpty())
        sql += QStringLiteral(" WHERE ") + where;
    return scalar(sql, params).toInt();
}
