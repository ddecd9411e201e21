#pragma once
#include "DBAccess.h"
#include "OldDatabase.h"
#include "clsModemSettings.h"
#include "clsTableAttrib.h"
#include <QHash>
#include <QList>
#include <QStringList>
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
// one transaction: a run that fails is undone as a whole (`failed`). No window waits for the
// operator while the transaction holds the new database: the modem questions are asked before it
// begins, and its messages are shown once it has ended.
struct ConversionRun {
    QString strOldDBPath;
    QString strNewDBPath;
    bool bPcEditionDB = false;
    float sngOldVersion = 1.0f;
    std::unique_ptr<DBAccess::Connection> cnNew;
    std::unique_ptr<OldDatabase> cnOld;
    ConversionView *view = nullptr;
    bool failed = false;
    QString failure;                   // the message of the first failure
    QStringList notices;               // messages of steps that go on
    QHash<qint64, QString> modemNames; // site id -> the modem name found before the transaction

    // A statement on the new database.
    qint32 exec(const QString &sql, DbError *error = nullptr, const QVariantList &params = {}, QSqlQuery *rs = nullptr)
    {
        return DBAccess::ExecuteCommand(sql, *cnNew, error, params, rs);
    }
    // Marks the run failed (nothing of it is kept); the message is shown once the transaction has ended.
    void fail(const QString &message)
    {
        if (!failed)
            failure = message;
        failed = true;
    }
    // A message of a step that goes on, shown once the transaction has ended.
    void note(const QString &message) { notices << message; }
    QString oldTable(const QString &table) const { return DBAccess::qualified(cnOld->schema(), table); }
};
