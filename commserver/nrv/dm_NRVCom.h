#pragma once
#include "uNRVData.h"
#include "uNRVDefs.h"
#include <QObject>
#include <QSqlQuery>
#include <QVariantList>
#include <optional>

class TStatComModule;

// One row of CommandDef, with the typing of its simple replies.
struct TNRVCommandDef {
    QString Command;
    int CommandDefNo = 0;
    int Scope = 0;
    QString Definition;
    QString ResponseType;
    QString SimpleType;     // SimpleRespDef.Type
    int CommandLength = 0;  // SimpleRespDef.CommandLength
};

// The NRV definition tables of the data source "Trellon" and the storing of NRV replies: archive
// replies cut into fields and written into the owner's archive list, configuration replies written
// through the client's data store.
class TdmNRVCom : public QObject {
    Q_OBJECT
public:
    // owner must be the station module; throws EFatalError when a table cannot be read.
    explicit TdmNRVCom(TStatComModule *owner);
    ~TdmNRVCom() override;

    int StationNumber = 0;
    int NumTanks = 0;

    // The ActionDef row of a task (without regard to case); empty when there is none.
    QString TaskCommand(const QString &task) const;
    // The definition of a command that an ActionDef row names; nullopt when ActionDef or
    // CommandDef has no row for it.
    std::optional<TNRVCommandDef> CommandDefinition(const QString &command) const;
    // The supported commands of a task for a model version, in CommandIndex order.
    QStringList ActionCommands(const QString &task, const QString &version);
    // The first command of each archive type (in the given order) for this family and version.
    QStringList ArchiveCommands(const QStringList &archiveTypes, int statDefNo, const QString &version);
    // VersionDef row of a revision: (Supported, Version); nullopt when none.
    std::optional<std::pair<bool, QString>> VersionRow(int revision);

    static TDataKind GetDataKind(const QString &fieldType);
    void UpdateConfig(const TNRVResults &results);
    void SaveArchives(const TNRVResults &results, int statDefNo, const QString &version);
    void SaveArchivesByEntry(const TNRVResults &results, int statDefNo, const QString &version);

    // Runs a statement with bound values; throws with the driver's text.
    QSqlQuery run(const QString &sql, const QVariantList &values = {});

private:
    struct FieldRow {
        QString Command, FieldName, FieldType, DataField, ArchiveTable, ArchiveField, ExtraProcessing;
        int FieldNumber = 0, FieldLength = 0;
    };
    void saveOne(int index, const TNRVResult &result, bool byEntry, int statDefNo, const QString &version);
    QString convert(const TNRVReplyData &o, TDataKind kind, const FieldRow &f, int pos);
    QString lookupValue(const FieldRow &f, const QString &raw);
    void store(const QString &table, const QString &field, const QString &value, int recordNo, int subRecordNo);
    void write(const QString &table, const QString &field, const QString &value, int recordNo, int subRecordNo);
    QString value(const QString &table, const QString &field, int recordNo, int subRecordNo) const;
    void extraStep(const QString &name, const QString &table, int recordNo, int subRecordNo);

    TStatComModule *m_owner;
    QString m_connection;
    struct ActionRow {
        QString Task, Command;
    };
    QList<ActionRow> m_actions;
    QList<TNRVCommandDef> m_commands;
    int m_alarmTypeCode = 0;
};
