#pragma once
#include "uDataStore.h"
#include "uDefinitionConnection.h"
#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>
#include <functional>

enum TQVEventType { etNone = 0, etDownload = 1, etSafe = 2, etUpload = 3 };

// Takes a QV configuration image apart into configuration properties, field by field as the
// definition table QVColumnsDef (data source "Trellon") places them, and the station's table
// definitions into table and field definitions; both go to the client's data store.
class TNewBinaryExtract {
public:
    explicit TNewBinaryExtract(const TDataStore &dataStore);
    virtual ~TNewBinaryExtract() = default;

    void ExtractData(const QByteArray &image);
    void ExtractDefsData(const QByteArray &buffer);
    // Expected length of the image (0 for 8 bytes or fewer) and its signature over that length.
    int ConfigSize(const QByteArray &image);
    // Expected image length for a version and tank count.
    int ExpectedSize(int version, int tankCount);
    quint16 ConfigSignature(const QByteArray &image);
    void StoreConfigInfo(const QByteArray &image);
    int CompareVersion(int imageVersion);
    int DBVersion();

    int BufVersion = 255;
    bool QVEndPacketFound = false;
    TQVEventType EventType = etNone;
    QString UserName;
    std::function<void()> OnDefComplete, OnIncTableCount;
    std::function<void(int packet, int expected)> OnNewPacket;

protected:
    TDataStore DS;

private:
    struct Column {
        int Offset = 0, BitOffset = -1, FieldLength = 1;
        QString FieldType, TableName, FieldName;
    };
    struct Key {
        QString Name;
        int Current = 0, First = 0, Last = 0;
    };
    struct KeyRow {
        int Offset = 0, FieldLength = 1, First = 0, Last = 0;
        QString FieldName;
    };
    int GetPacketCount();
    void ProcessPacket(const QByteArray &image, int number);
    int DefineSubPacket(int number, int recordOffset, int remaining);
    void ProcessSubPacket(const QByteArray &image, int number, int dataStart, int &recordOffset, int length);
    void nextKey();
    QString keyText() const;
    QString render(const Column &c, const QByteArray &bytes) const;
    void fillMissingTanks();
    void writeConfig(const QString &object, const QString &index, const QString &property, const QString &value);
    bool readConfig(const QString &object, const QString &index, const QString &property, QString &value);
    QList<Column> columns(int packet, int version);

    TDefinitionConnection m_db{QStringLiteral("dmNewBinaryExt")};
    int m_tanks = 8;
    int m_pos = 0;
    int m_expected = 0;
    QList<Column> m_columns, m_subColumns;
    QList<KeyRow> m_keys;
    int m_keyCount = 0;
    Key m_key[2];
};
