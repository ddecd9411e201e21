#pragma once
#include "DBAccess.h"
#include "OldDatabase.h"
#include "clsModemSettings.h"
#include "clsTableAttrib.h"
#include <QList>
#include <QString>
#include <memory>

// What the converter window shows and asks during a run.
class ConversionView {
public:
    virtual ~ConversionView() = default;
    virtual void showStatus(const QString &text) = 0;
    virtual void setProgressMaximum(int maximum) = 0;
    virtual void setProgressValue(int value) = 0;
    virtual int progressValue() const = 0;
    virtual int progressMaximum() const = 0;
    // The modem question for COM port `lCOM`: the chosen modem's name, empty when none was chosen.
    virtual QString askModem(int lCOM) = 0;
    // The installed modems, as the modem selector lists them.
    virtual QList<clsModemSettings> installedModems() const = 0;
};

// The state of one press of Convert. All statements run on the new database's connection, inside
// one transaction: a run that fails is undone as a whole (`failed`).
struct ConversionRun {
    QString strOldDBPath;
    QString strNewDBPath;
    bool bPcEditionDB = false;
    float sngOldVersion = 1.0f;
    std::unique_ptr<DBAccess::Connection> cnNew;
    std::unique_ptr<OldDatabase> cnOld;
    ConversionView *view = nullptr;
    bool failed = false;

    // A statement on the new database.
    qint32 exec(const QString &sql, DbError *error = nullptr, const QVariantList &params = {}, QSqlQuery *rs = nullptr)
    {
        return DBAccess::ExecuteCommand(sql, *cnNew, error, params, rs);
    }
    // Shows the message and marks the run failed: nothing of it is kept.
    void fail(const QString &message)
    {
        DBAccess::Message(message);
        failed = true;
    }
    QString oldTable(const QString &table) const { return DBAccess::qualified(cnOld->schema(), table); }
};
