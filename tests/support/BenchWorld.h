#pragma once
// A benchmark's own world: a private base folder, data source and database, made as an
// installation makes them, so that a benchmark never writes into the user's own database.
// Reports go to standard error. Header only: the benchmarks link no test support library.
#include "OmbrixADODB.h"
#include "modModelessMsgBox.h"
#include <QTemporaryDir>
#include <cstdio>

class BenchWorld {
public:
    BenchWorld()
    {
        qputenv("OMBRIX_HOME", m_dir.path().toLocal8Bit());
        qputenv("ODBCINI", (m_dir.path() + QStringLiteral("/odbc.ini")).toLocal8Bit());
        qputenv("XDG_CONFIG_HOME", (m_dir.path() + QStringLiteral("/config")).toLocal8Bit());
        modModelessMsgBox::setHandler([](const QString &prompt, int style, const QString &) {
            std::fprintf(stderr, "%s\n", qPrintable(prompt));
            return modModelessMsgBox::defaultResult(style);
        });
        OmbrixADODB::AllowDatabaseCreation(true);
        m_open = m_dir.isValid() && OmbrixADODB::OpenConnection(QString(), &m_error);
        if (!m_dir.isValid()) m_error = QStringLiteral("no temporary folder");
    }
    // False, with the reason, when the database cannot be made: the benchmark must not run.
    bool isOpen() const { return m_open; }
    QString error() const { return m_error; }
    QString path() const { return m_dir.path(); }

private:
    QTemporaryDir m_dir;
    bool m_open = false;
    QString m_error;
};
