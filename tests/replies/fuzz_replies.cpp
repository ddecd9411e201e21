// libFuzzer target: any byte string through the reply check, the model-M2 test and both
// dispatchers (with the decoders they route to). Nothing may crash, hang or leave a dispatch open.
#include "DecodingContext.h"
#include "FuzzQuiet.h"
#include "OmbrixADODB.h"
#include "modErrorLog.h"
#include "ReplyCheck.h"
#include "modModelessMsgBox.h"
#include "parser.h"
#include <QCoreApplication>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    // Nobody to answer; the keys come from the run's database (scripts/fuzz prepares one).
    StartQuietFuzzing(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray reply(reinterpret_cast<const char *>(data), qsizetype(size));
    static const ReplyEndStrings etx;
    static const ReplyEndStrings crlf = ReplyEndStrings::fromCodes(13, 10, 13, 10);

    (void)General::CheckReplyChecksum(reply, etx);
    (void)General::CheckReplyChecksum(reply, crlf);
    (void)parser::IsM2Message(reply);
    parser::ParseResponse(1, StorageNone, false, reply);
    parser::ParseM2Response(1, StorageNone, false, reply, QStringLiteral("1"));
    parser::ParseM2Response(1, StorageNone, false, reply, QStringLiteral("2"));
    parser::CheckAndDispatch(1, StorageNone, false, reply, etx, false);

    if (parser::ParseStorageMode() != StorageNone || parser::IsDispatching() || parser::PendingReplies() != 0)
        std::abort();
    return 0;
}
