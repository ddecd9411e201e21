/*
 * Builds the command a user can paste into a shell to run the set-up against the same places as
 * this process. line() joins environment assignments, program and option, passing values and path
 * through shellWord(); missingDatabaseHint() wraps the result in advice.
 */
#include "SetupCommand.h"
#include "ODBC_DSN.h"
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStringList>

namespace SetupCommand {
QString shellWord(const QString &word)
{
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z0-9_./:=+,@%-]+$"));
    if (plain.match(word).hasMatch())
        return word;
    QString quoted = word;
    // A single quote cannot stand inside single quotes, so each one closes the text, adds an
    // escaped quote and opens it again: it's becomes 'it'\''s'. An empty word becomes ''.
    quoted.replace(QLatin1Char('\''), QStringLiteral("'\\''"));
    return QLatin1Char('\'') + quoted + QLatin1Char('\'');
}

QString line(bool repoint)
{
    QStringList words;
    // With OMBRIX_HOME set, XDG_DATA_HOME is left out of the command.
    const bool ownHome = !qEnvironmentVariable("OMBRIX_HOME").isEmpty();
    for (const char *name : {"OMBRIX_HOME", "XDG_DATA_HOME", "ODBCINI"}) {
        const QString value = qEnvironmentVariable(name);
        if (!value.isEmpty() && !(ownHome && qstrcmp(name, "XDG_DATA_HOME") == 0))
            words << QString::fromLatin1(name) + QLatin1Char('=') + shellWord(value);
    }
    const QString setup = QStringLiteral("ombrix_setupdb");
    QString program = QCoreApplication::instance() ? QCoreApplication::applicationFilePath() : QString();
    // The set-up program names its own path; another program looks for it in its own folder, and
    // failing that gives the bare name for the shell to find.
    if (QFileInfo(program).fileName() != setup) {
        const QString beside = QCoreApplication::instance()
                                   ? QDir(QCoreApplication::applicationDirPath()).filePath(setup) : QString();
        program = QFileInfo(beside).isExecutable() ? beside : setup;
    }
    words << shellWord(program);
    if (repoint)
        words << QStringLiteral("--repoint");
    return words.join(QLatin1Char(' '));
}

QString missingDatabaseHint(const QString &file)
{
    const QString defaultFile = ODBC_DSN::defaultDatabaseFile(QStringLiteral("Ombrix"));
    QString text = QStringLiteral("\nOnly the set-up creates a database. To create it there from the template, run:\n    %1")
                       .arg(line(false));
    // Absolute paths are compared, so a relative spelling of the default file does not bring up
    // the second command.
    if (QFileInfo(file).absoluteFilePath() != QFileInfo(defaultFile).absoluteFilePath())
        text += QStringLiteral("\nTo point the data source at the default database %1 instead, run:\n    %2")
                    .arg(defaultFile, line(true));
    return text;
}
}
