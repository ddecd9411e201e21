#include "ConversionDriver.h"
#include "DatabasePath.h"
#include "FixUps.h"
#include "ModemNames.h"
#include "PcEdition.h"
#include "StringTable.h"
#include "TableCopy.h"
#include "TableList.h"
#include "VornConversion.h"

namespace {
constexpr int kErrorIcon = 16;
}

QString ConversionDriver::title(int number) { return QStringLiteral("Ombrix ") + LoadResString(number); }

ConversionDriver::Outcome ConversionDriver::Convert(int conversionType, const QString &oldPath, const QString &newPath)
{
    m_view.setProgressValue(0);
    m_view.showStatus(QString());
    if (!DatabasePath::IsValidDatabasePath(newPath)) {
        DBAccess::Message(LoadResString(4798), kErrorIcon, title(4797));
        return Outcome::NewPathInvalid;
    }
    if (!DatabasePath::IsValidDatabasePath(oldPath, true)) {
        DBAccess::Message(LoadResString(4796), kErrorIcon, title(4797));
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
