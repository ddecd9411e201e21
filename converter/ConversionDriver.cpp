/*
 * Runs one conversion from an old database file into a new one. Convert first refuses unsuitable
 * paths, then opens both databases and hands a ConversionRun to runSteps, which reads the old
 * version and wraps the copying and fixing in one transaction. Steps report trouble through the
 * run's failed flag and failure text, and that flag decides between commit and rollback. Convert
 * closes both databases before it shows the result, so its closing messages never wait while the
 * new one is locked.
 */
#include "ConversionDriver.h"
#include "DatabasePath.h"
#include "FixUps.h"
#include "ModemNames.h"
#include "ODBC_DSN.h"
#include "SiteManagerLock.h"
#include "SetupCommand.h"
#include "PcEdition.h"
#include "StringTable.h"
#include "TableCopy.h"
#include "TableList.h"
#include "VornConversion.h"
#include <QFileInfo>

namespace {
constexpr int kErrorIcon = 16;
}

QString ConversionDriver::title(int number) { return QStringLiteral("Ombrix ") + LoadResString(number); }

// Only the first line is kept: "Disk full\nTry again" shows as "Disk full", and an empty reason
// becomes "the run failed."
QString ConversionDriver::leftUnchanged(const QString &why)
{
    const QString first = why.section(QLatin1Char('\n'), 0, 0).trimmed();
    return QStringLiteral("The new database was left unchanged: ") + (first.isEmpty() ? QStringLiteral("the run failed.") : first);
}

QString ConversionDriver::liveDatabaseRefusal(const QString &newPath)
{
    // When the data source yields no file, its default file is compared instead. The refusal needs
    // both conditions: the same file on disk and the site manager's lock held.
    const QString live = ODBC_DSN::databaseFile(QStringLiteral("Ombrix")).value_or(ODBC_DSN::defaultDatabaseFile(QStringLiteral("Ombrix")));
    if (!DatabasePath::sameFile(newPath, live) || !SiteManagerLock::held())
        return QString();
    return QStringLiteral("%1 is the database of the data source \"Ombrix\", which the site manager (ombrix_s) is using "
                          "now: a conversion would replace its sites and data while it polls.\n"
                          "Close the site manager first, or name another new database.").arg(newPath);
}

ConversionDriver::Outcome ConversionDriver::refuse(Outcome outcome, const QString &message)
{
    m_view.showStatus(leftUnchanged(message));
    DBAccess::Message(message, kErrorIcon, title(4797));
    return outcome;
}

ConversionDriver::Outcome ConversionDriver::Convert(int conversionType, const QString &oldPath, const QString &newPath)
{
    m_view.setProgressValue(0);
    m_view.showStatus(QString());
    // A file refused is named with the reason first, before either file is opened.
    const QString table = conversionType == int(Type::MainDatabase) ? QStringLiteral("Site Setup") : QString();
    if (const QString why = DatabasePath::refusal(newPath, false, table); !why.isEmpty()) {
        QString hint;
        // The setup hint is added only for a main conversion into the default file while that file
        // does not exist. The paths are compared as absolute text because a missing file cannot be
        // compared on disk.
        if (!QFileInfo::exists(newPath) && conversionType == int(Type::MainDatabase)
            && QFileInfo(newPath).absoluteFilePath() == QFileInfo(ODBC_DSN::defaultDatabaseFile(QStringLiteral("Ombrix"))).absoluteFilePath())
            hint = SetupCommand::missingDatabaseHint(newPath);
        return refuse(Outcome::NewPathInvalid, why + hint + QStringLiteral("\n\n") + LoadResString(4798));
    }
    if (const QString why = DatabasePath::refusal(oldPath, true, table); !why.isEmpty()) {
        // Matches wording produced by DatabasePath::refusal; changing that sentence there would
        // silently drop this extra line.
        const QString what = table.isEmpty() || !why.contains(QLatin1String("not one of Ombrix"))
                                 ? QString()
                                 : QStringLiteral("\nThe old database must be an Ombrix database of an earlier release.");
        return refuse(Outcome::OldPathInvalid, why + what + QStringLiteral("\n\n") + LoadResString(4796));
    }
    if (DatabasePath::sameFile(oldPath, newPath))
        return refuse(Outcome::SameFile, LoadResString(4799));
    if (conversionType == int(Type::MainDatabase))
        if (const QString why = liveDatabaseRefusal(newPath); !why.isEmpty())
            return refuse(Outcome::NewPathInvalid, why);
    ConversionRun run;
    run.view = &m_view;
    run.strOldDBPath = oldPath;
    run.strNewDBPath = newPath;
    run.bPcEditionDB = DatabasePath::isPcEditionPath(oldPath);
    // Stays NotOpened when either database fails to open; runSteps replaces it once both are open.
    Outcome outcome = Outcome::NotOpened;
    if (DbError error; !DBAccess::OpenDatabase(newPath, run.cnNew, &error)) {
        run.fail(error.commaText());
    } else {
        run.cnOld = OldDatabase::forPath(oldPath);
        if (!run.cnOld->open(*run.cnNew, &error))
            run.fail(error.commaText());
        else
            runSteps(conversionType, run, outcome);
        // Also called after a failed open of the old database, and before the new connection is
        // released, because closing the old one is handed that connection.
        run.cnOld->close(*run.cnNew);
    }
    run.cnOld.reset();
    DBAccess::CloseDatabase(run.cnNew);
    // The transaction has ended: what it had to say is shown now.
    if (outcome == Outcome::Converted)
        m_view.showStatus(LoadResString(4800));
    else if (run.failed)
        m_view.showStatus(leftUnchanged(run.failure));
    if (run.failed && outcome != Outcome::Converted)
        m_view.setProgressValue(0);
    for (const QString &notice : std::as_const(run.notices))
        DBAccess::Message(notice);
    if (outcome == Outcome::VersionTooOld)
        DBAccess::Message(run.failure, kErrorIcon, title(4793));
    else if (run.failed && !run.failure.isEmpty())
        DBAccess::Message(run.failure, 0, outcome == Outcome::NotOpened ? QStringLiteral("") : QString());
    return outcome;
}

void ConversionDriver::runSteps(int conversionType, ConversionRun &run, Outcome &outcome)
{
    // What needs the operator, and what only reads, comes before the new database is locked.
    run.sngOldVersion = TableList::ReadOldVersion(run);
    m_lastVersion = run.sngOldVersion;
    // Set before the steps, so each early return below reports Failed unless it sets something
    // more exact.
    outcome = Outcome::Failed;
    if (conversionType == int(Type::VornDatabase) && run.sngOldVersion < VornConversion::kMinimumVersion) {
        outcome = Outcome::VersionTooOld;
        run.fail(LoadResString(6115) + QStringLiteral(" 3.0008"));
        return;
    }
    // An unknown type fails without a text, so the status line uses its fallback wording and
    // Convert shows no message box.
    if (conversionType != int(Type::MainDatabase) && conversionType != int(Type::VornDatabase)) {
        run.failed = true;
        return;
    }
    if (conversionType == int(Type::MainDatabase))
        ModemNames::AskModemNames(run);
    DbError error;
    // IMMEDIATE takes SQLite's write lock now, so a competing writer is met here, before any row
    // has changed, and there is nothing to roll back.
    if (run.exec(QStringLiteral("BEGIN IMMEDIATE"), &error)) {
        run.fail(error.commaText());
        return;
    }
    if (conversionType == int(Type::MainDatabase))
        runMainSteps(run);
    else
        VornConversion::Convert(run);
    if (run.failed) {
        run.exec(QStringLiteral("ROLLBACK"));
        return;
    }
    // A COMMIT that fails, for example because the database is busy, can leave the transaction
    // open, so it is rolled back explicitly.
    if (run.exec(QStringLiteral("COMMIT"), &error)) {
        run.fail(error.blankText());
        run.exec(QStringLiteral("ROLLBACK"));
        return;
    }
    outcome = Outcome::Converted;
}

// Returning early does not itself undo anything: runSteps looks only at run.failed, so a step that
// returns false must have marked the run, or the partial work would be committed. The table list
// is built first because emptying and copying both go by it.
void ConversionDriver::runMainSteps(ConversionRun &run)
{
    QList<clsTableAttrib> list;
    if (!TableList::BuildTableList(list, run))
        return;
    if (!TableCopy::EmptyNewTables(list, run) || !TableCopy::CopyTables(list, run))
        return;
    FixUps::FixCollectionPeriods(run);
    FixUps::RemoveDuplicateGroupRows(run);
    ModemNames::AssignModemNames(run);
    FixUps::MarkOldAlarmsNotToSend(run);
    if (!FixUps::RunZorvAlarmTypeFix(run, m_utilities))
        return;
    if (run.bPcEditionDB)
        PcEdition::MoveToSite2(run);
}
