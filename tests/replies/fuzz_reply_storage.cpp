// libFuzzer target: any byte string through the reply road down to the writers, on a database
// file of the fuzz run's own base folder. A reply is stored whole or counted as not stored; no
// unit stays open and the database stays usable.
#include "DecodingContext.h"
#include "FuzzQuiet.h"
#include "OmbrixADODB.h"
#include "ReplyCheck.h"
#include "StorageNotices.h"
#include "parser.h"
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {
constexpr qint32 kSite = 1;

void fail(const char *why)
{
    std::fprintf(stderr, "fuzz_reply_storage: %s\n", why);
    std::abort();
}

// One statement that must work.
void must(const QString &sql, const QVariantList &params = {})
{
    if (!OmbrixADODB::ExecuteSqlNoRet(sql, params)) fail(qPrintable(sql));
}
}

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    StartQuietFuzzing(argc, argv);
    QString why;
    OmbrixADODB::AllowDatabaseCreation(true); // its own base folder: a fresh database from the template
    if (!OmbrixADODB::OpenConnection(QString(), &why)) fail(qPrintable(why));
    // A site with four tanks, so that the decoders find keys to store under (the database of an
    // earlier run of the same base folder may have them).
    must(QStringLiteral("INSERT INTO [Site Setup] ([Site ID], [Label], [Type], [DispType]) SELECT ?, 'Fuzz', '1', '0' "
                        "WHERE NOT EXISTS (SELECT 1 FROM [Site Setup] WHERE [Site ID] = ?)"),
         {kSite, kSite});
    for (int t = 1; t <= 4; ++t)
        must(QStringLiteral("INSERT INTO [Tank Setup Information] ([Site ID], [Tank Number], [Active Flag]) SELECT ?, ?, 2 "
                            "WHERE NOT EXISTS (SELECT 1 FROM [Tank Setup Information] WHERE [Site ID] = ? AND [Tank Number] = ?)"),
             {kSite, t, kSite, t});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray reply(reinterpret_cast<const char *>(data), qsizetype(size));
    static const ReplyEndStrings etx;
    static int runs = 0;

    const parser::DispatchOutcome outcomes[] = {
        parser::ParseResponse(kSite, StorageDatabase, true, reply),
        parser::ParseM2Response(kSite, StorageDatabase, false, reply, QStringLiteral("1")),
        parser::CheckAndDispatch(kSite, StorageDatabase, true, reply, etx),
    };
    (void)StorageNotices::Take();

    if (parser::ParseStorageMode() != StorageNone || parser::IsDispatching() || parser::PendingReplies() != 0)
        fail("a dispatch stayed open");
    if (OmbrixADODB::TransactionDepth() != 0) fail("a unit stayed open");
    // Nothing refuses to write here: every reply that was to be stored was stored.
    for (const parser::DispatchOutcome &o : outcomes)
        if (!o.stored()) fail("a reply was not stored on a working database");
    // Keep the file small: the data rows go now and then.
    if (++runs % 500 == 0) {
        for (const char *table : {"[Inventory Data]", "[Delivery Data]", "[Alarm Data]", "[Sensor Test Compliance Data]",
                                  "[Tank Leak Test Compliance Data]", "[Line Leak Test Compliance Data]"})
            must(QStringLiteral("DELETE FROM ") + QLatin1String(table));
    }
    return 0;
}
