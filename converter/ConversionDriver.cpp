#include "ConversionDriver.h"
#include "DatabasePath.h"
#include "FixUps.h"
#include "ModemNames.h"
#include "ODBC_DSN.h"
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

ConversionDriver::Outcome ConversionDriver::Convert(int conversionType, const QString &oldPath, const QString &newPath)
{
    m_view.setProgressValue(0);
    m_view.showStatus(QString());
    // A file refused is named with the reason, before either file is opened.
    const QString table = conversionType == int(Type::MainDatabase) ? QStringLiteral("Site Setup") : QString();
    if (const QString why = DatabasePath::refusal(newPath, false, table); !why.isEmpty()) {
        QString hint;
        if (!QFileInfo::exists(newPath) && conversionType == int(Type::MainDatabase)
            && QFileInfo(newPath).absoluteFilePath() == QFileInfo(ODBC_DSN::defaultDatabaseFile(QStringLiteral("Ombrix"))).absoluteFilePath())
            hint = SetupCommand::missingDatabaseHint(newPath);
        DBAccess::Message(LoadResString(4798) + QStringLiteral("\n\n") + why + hint, kErrorIcon, title(4797));
        return Outcome::NewPathInvalid;
    }
    if (const QString why = DatabasePath::refusal(oldPath, true, table); !why.isEmpty()) {
        const QString what = table.isEmpty() || !why.contains(QLatin1String("not one of Ombrix"))
                                 ? QString()
                                 : QStringLiteral("\nThe old database is an Ombrix database of an earlier release.");
        DBAccess::Message(LoadResString(4796) + QStringLiteral("\n\n") + why + what, kErrorIcon, title(4797));
        return Outcome::OldPathInvalid;
    }
    if (DatabasePath::sameFile(oldPath, newPath)) {
        DBAccess::Message(LoadResString(4799), kErrorIcon, title(4797));
        return Outcome::SameFile;
    }
    ConversionRun run;
    run.view = &m_view;
    run.strOldDBPath = oldPath;
    run.strNewDBPath = newPath;
    run.bPcEditionDB = DatabasePath::isPcEditionPath(oldPath);
    Outcome outcome = Outcome::NotOpened;
    if (DBAccess::OpenDatabase(newPath, run.cnNew)) {
        run.cnOld = OldDatabase::forPath(oldPath);
        DbError error;
        if (!run.cnOld->open(*run.cnNew, &error))
            DBAccess::Message(error.commaText(), 0, QStringLiteral(""));
        else if (runSteps(conversionType, run, outcome))
            m_view.showStatus(LoadResString(4800));
        run.cnOld->close(*run.cnNew);
    }
    run.cnOld.reset();
    DBAccess::CloseDatabase(run.cnNew);
    return outcome;
}

bool ConversionDriver::runSteps(int conversionType, ConversionRun &run, Outcome &outcome)
{
    DbError error;
    if (run.exec(QStringLiteral("BEGIN IMMEDIATE"), &error)) {
        DBAccess::Message(error.commaText(), 0, QStringLiteral(""));
        return false;
    }
    run.sngOldVersion = TableList::ReadOldVersion(run);
    m_lastVersion = run.sngOldVersion;
    outcome = Outcome::Failed;
    if (conversionType == int(Type::MainDatabase)) {
        runMainSteps(run);
    } else if (conversionType == int(Type::VornDatabase)) {
        if (run.sngOldVersion >= VornConversion::kMinimumVersion) {
            VornConversion::Convert(run);
        } else {
            DBAccess::Message(LoadResString(6115) + QStringLiteral(" 3.0008"), kErrorIcon, title(4793));
            outcome = Outcome::VersionTooOld;
            run.failed = true;
        }
    } else {
        run.failed = true;
    }
    if (run.failed) {
        run.exec(QStringLiteral("ROLLBACK"));
        return false;
    }
    if (run.exec(QStringLiteral("COMMIT"), &error)) {
        DBAccess::Message(error.blankText());
        run.exec(QStringLiteral("ROLLBACK"));
        return false;
    }
    outcome = Outcome::Converted;
    return true;
}

void ConversionDriver::runMainSteps(ConversionRun &run)
{
    QList<clsTableAttrib> list;
    if (!TableList::BuildTableList(list, run)) {
        run.failed = true;
        return;
    }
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
