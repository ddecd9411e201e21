// Replays the inputs the reply-decoder fuzzer once failed on (scripts/fuzz keeps them).
#include "BmpReplyFuzz.h"
#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

TEST(BmpReplyFuzz, KeptInputsAndSamplesRunClean)
{
    const QDir dir(QStringLiteral(OMBRIX_SOURCE_DIR "/tests/fixtures/commserver_qv/fuzz-regressions"));
    int n = 0;
    for (const QString &name : dir.entryList(QDir::Files)) {
        QFile f(dir.filePath(name));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        BmpReplyFuzz::Run(f.readAll());
        ++n;
    }
    EXPECT_GT(n, 0);
}
