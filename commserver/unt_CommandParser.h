#pragma once
#include "IZtReplyBuilder.h"
#include "uCommandFields.h"
#include "uTempDataStore.h"
#include <memory>

// Turns definition rows and gathered values into console text (BuildZtResponse), and console
// text back into named values (ParseResponse).
class TCommandParser : public IZtReplyBuilder {
public:
    // Opens the definition tables and loads the field types and code lookups; throws.
    explicit TCommandParser(TMTblArchiveData *archiveList);
    ~TCommandParser() override;

    // Throws when the reply cannot be built whole; the archive list is emptied only on success.
    void BuildZtResponse(const QString &command, int interfaceType, QString &reply) override;
    // Splits a console reply of this command and interface type into Data.
    void ParseResponse(const QString &command, int interfaceType, const QByteArray &reply);

    static void ResponseFrameParts(int interfaceType, const QString &code, QString &header, QString &trailer);
    static QString FieldsText(const TParserData &data);
    static QString FinishResponse(const TParserData &data, const QString &header, const QString &trailer);

    QString Command;
    int InterfaceType = 2;
    int Channel = 0;
    int RecordNo = 1, SubRecordNo = 1, RepeatNo = 0;
    TParserData Data;

private:
    void buildField(const TZtFieldDef &f);
    void storeField(TZtFieldDef &f, const QString &text);
    QString take(int n);
    int control(const TZtFieldDef &f) const;

    std::unique_ptr<TdmZtParser> m_tables;
    TCommandFields m_fields;
    TMTblZtDataTypes m_dataTypes;
    TMTblGenericLookup m_lookups;
    TMTblArchiveData *m_archive;
    QString m_response;
    int m_position = 0, m_endPosition = 0;
};

namespace unt_CommandParser {
// Installs the builder's factory for the COM Connect.
void Register();
}
