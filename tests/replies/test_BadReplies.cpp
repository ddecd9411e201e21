/*
 * Pushes damaged byte strings through the reply parser by way of one helper, which hands each
 * string to the three dispatch entry points and the model-M2 test. The tests differ only in where
 * the bytes come from: one good reply cut or altered, a seeded generator, or files on disk.
 */
#include "OmbrixFixture.h"
#include "ReplyBuilder.h"
#include "parser.h"
#include <QDir>
#include <QFile>
#include <QRandomGenerator>

// Damaged and random replies through check and dispatch with the real decoders: nothing crashes,
// and the storage mode is 0 afterwards. Also replays the inputs the fuzzer once failed on.
namespace {

class BadReplies : public OmbrixTest {
protected:
    BadReplies() { openDatabase = false; }
    void feed(const QByteArray &r)
    {
        parser::CheckAndDispatch(1, 1, true, r, ReplyEndStrings{});
        parser::ParseResponse(1, 3, true, r);
        parser::ParseM2Response(1, 3, true, r, "1");
        (void)parser::IsM2Message(r);
        // A failed ASSERT returns from feed() alone; the calling loop goes on with its next reply.
        ASSERT_EQ(parser::ParseStorageMode(), 0);
        ASSERT_FALSE(parser::IsDispatching());
    }
};

TEST_F(BadReplies, TruncatedOverlongNulAndNonHexReplies)
{
    const QByteArray good = ReplyBuilder::computer("i20100", "0110000012345");
    // Both ends count: n = 0 gives the empty reply, n = size() the undamaged one.
    for (int n = 0; n <= good.size(); ++n) feed(good.left(n));
    feed(good + QByteArray(4000, 'x'));
    feed(QByteArray(70000, '&'));
    QByteArray nul = good;
    nul[8] = '\0';
    feed(nul);
    feed(QByteArray(40, '\0'));
    feed(QByteArray("\x01iZZZZZZ&&ZZZZ\x03"));
    feed(ReplyBuilder::m2("A80", QByteArray(3, '\0')));
    // The literal is split because "\x01A8" would read A and 8 as further digits of the hex
    // escape.
    feed(QByteArray("\x01" "A8"));
}

TEST_F(BadReplies, RandomReplies)
{
    // The fixed seed makes a failing run repeatable.
    QRandomGenerator rng(4711);
    for (int i = 0; i < 3000; ++i) {
        QByteArray r(int(rng.bounded(64)), '\0');
        for (char &c : r) c = char(rng.bounded(256));
        // Every third reply longer than three bytes gets the start of a computer reply, so that
        // random bytes also get past the first characters.
        if (i % 3 == 0 && r.size() > 3) r[0] = '\x01', r[1] = 'i';
        feed(r);
    }
}

TEST_F(BadReplies, FuzzRegressions)
{
    const QDir dir(QStringLiteral(OMBRIX_SOURCE_DIR "/tests/fixtures/replies/fuzz-regressions"));
    const QStringList files = dir.entryList(QDir::Files);
    for (const QString &f : files) {
        QFile file(dir.filePath(f));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << f.toStdString();
        feed(file.readAll());
    }
}

}
