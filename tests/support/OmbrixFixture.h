#pragma once
#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <functional>
#include <memory>
#include <ostream>

// Readable QString values in test failure messages.
inline void PrintTo(const QString &s, std::ostream *os) { *os << '"' << s.toStdString() << '"'; }

// A private world for one test: its own base folder (OMBRIX_HOME), ODBCINI, XDG_CONFIG_HOME and
// database; message boxes answered by script; retry pauses recorded, not slept; the clock reset.
class TestEnvironment {
public:
    TestEnvironment();
    ~TestEnvironment();
    QString base() const;                 // the base folder
    QString path(const QString &rel) const; // a path below the base folder
    QString odbcIni() const;
    // Environment for a child process started by the test (the same world).
    QStringList processEnvironment() const;

    QStringList prompts;                  // every message box shown, in order
    QList<int> pauses;                    // every retry pause, in ms
    QList<int> logPauses;                 // every pause between error-log open attempts, in ms
    std::function<int(const QString &prompt, int style)> answer; // null: the default button

    // The test's hooks: message boxes answered by script, retry and log pauses recorded.
    void installHooks();

private:
    static void clearDataSources();
    std::unique_ptr<QTemporaryDir> m_dir;
    QByteArray m_oldHome, m_oldOdbc, m_oldXdg;
};

class OmbrixTest : public ::testing::Test {
protected:
    // Set to false in a subclass constructor to start without the database open.
    bool openDatabase = true;
    void SetUp() override;
    void TearDown() override;
    // Puts the program-wide state of the layers the test links back at start values, before and
    // after each test; a fixture of an upper layer overrides it with that layer's reset.
    virtual void resetProgramState();
    // The same in the middle of a test (a program that switches site); the test's hooks stay.
    void resetMidTest();
    // A program's end asked outside any event loop (QCoreApplication::exit, as a window that ends
    // its program does) stays pending and ends every later loop at once, a modal dialog's too; one
    // pass of the application's own loop clears it. For fixtures whose programs end.
    static void clearProgramEnd();
    TestEnvironment &env() { return *m_env; }
    // Runs one SQL statement on the main connection and returns the first column of the first row.
    QVariant scalar(const QString &sql, const QVariantList &params = {});
    // Makes an SQLite file holding one table of another kind, through the ODBC driver.
    static void makeForeignDatabase(const QString &file);
    bool exec(const QString &sql, const QVariantList &params = {});
    int count(const QString &table, const QString &where = QString(), const QVariantList &params = {});

private:
    std::unique_ptr<TestEnvironment> m_env;
};
