/*
 * Maps console commands to files in a fixture folder and reads back what to answer and how to send
 * it. The command's bytes become a file name stem, to which an ask number and a suffix are added;
 * lookup() reads the reply and the behaviour through that naming, and the write functions use the
 * same path builder, so both sides agree. Behaviour text is parsed line by line into a Behaviour,
 * and spoilChecksum() alters a finished reply.
 */
#include "ConsoleFixtures.h"
#include <QDir>
#include <QFile>

namespace ConsoleFixtures {

namespace {

QString filePath(const QString &dir, const QByteArray &command, int ask, const char *suffix)
{
    QString name = fileStem(command);
    // The stem never contains a raw dot, so the number cannot be confused with part of the
    // command: "A.1" asked a second time reads "A%2E1.2.reply".
    if (ask > 0) name += QLatin1Char('.') + QString::number(ask);
    return QDir(dir).filePath(name + QLatin1String(suffix));
}

bool readFile(const QString &path, QByteArray *bytes)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return false;
    *bytes = f.readAll();
    return true;
}

bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

bool readNumber(const QByteArray &text, int *value)
{
    bool ok = false;
    *value = text.trimmed().toInt(&ok);
    return ok && *value >= 0;
}

bool isHex(char c) { return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f'); }

}

QString fileStem(const QByteArray &command)
{
    QString stem;
    for (qsizetype i = 0; i < command.size(); ++i) {
        const auto u = static_cast<unsigned char>(command[i]);
        if (u <= 32 || u > 126 || u == '%' || u == '/' || u == '.')
            stem += QLatin1Char('%') + QString::number(u, 16).rightJustified(2, QLatin1Char('0')).toUpper();
        else
            stem += QLatin1Char(char(u));
    }
    return stem;
}

// Blank lines and anything after '#' are skipped, but still counted for the error message. Unknown
// keys and negative or non-numeric values stop the parse, leaving the behaviour partly filled.
// Flag keys ignore any value after them.
bool parseBehaviour(const QByteArray &text, Behaviour *b, QString *error)
{
    *b = Behaviour();
    int lineNo = 0;
    for (QByteArray line : text.split('\n')) {
        ++lineNo;
        if (int hash = line.indexOf('#'); hash >= 0) line.truncate(hash);
        line = line.simplified();
        if (line.isEmpty()) continue;
        const int space = line.indexOf(' ');
        const QByteArray key = space < 0 ? line : line.left(space);
        const QByteArray value = space < 0 ? QByteArray() : line.mid(space + 1);
        bool ok = true;
        if (key == "silence")
            b->silence = true;
        else if (key == "bad-checksum")
            b->badChecksum = true;
        else if (key == "unknown")
            b->unknown = true;
        else if (key == "refuse")
            b->refuse = true;
        else if (key == "babble")
            b->babble = true;
        else if (key == "delay-ms")
            ok = readNumber(value, &b->delayMs);
        else if (key == "pause-ms")
            ok = readNumber(value, &b->pauseMs);
        else if (key == "bytes-per-second")
            ok = readNumber(value, &b->bytesPerSecond);
        else if (key == "hangup-after")
            ok = readNumber(value, &b->hangUpAfter);
        else if (key == "chunks") {
            // "chunks 3,5" gives pieces of 3 and 5 bytes. Zero is refused, as is a missing size.
            for (const QByteArray &part : value.split(',')) {
                int n = 0;
                ok = ok && readNumber(part, &n) && n > 0;
                b->chunks.append(n);
            }
        } else
            ok = false;
        if (!ok) {
            if (error) *error = QStringLiteral("line %1: \"%2\"").arg(lineNo).arg(QString::fromLatin1(line));
            return false;
        }
    }
    return true;
}

Answer lookup(const QString &dir, const QByteArray &command, int ask)
{
    Answer a;
    // Reply and behaviour fall back separately, so a numbered reply can be combined with the
    // behaviour file for every ask.
    a.known = readFile(filePath(dir, command, ask, ".reply"), &a.reply)
              || readFile(filePath(dir, command, 0, ".reply"), &a.reply);
    QByteArray text;
    if (readFile(filePath(dir, command, ask, ".behaviour"), &text)
        || readFile(filePath(dir, command, 0, ".behaviour"), &text)) {
        // A faulty file must not apply half its settings, so the defaults are restored and only
        // the error is kept.
        if (!parseBehaviour(text, &a.behaviour, &a.error)) a.behaviour = Behaviour();
    }
    return a;
}

QByteArray spoilChecksum(const QByteArray &reply, bool *spoiled)
{
    // In SOH "9999FF1B" plus one end character, ten bytes in all, the byte six from the end is
    // '9', so the field is FF1B and becomes FF1C.
    qsizetype at = -1;
    const qsizetype amps = reply.lastIndexOf("&&");
    if (amps >= 0 && amps + 6 <= reply.size())
        at = amps + 2;
    else if (reply.size() >= 10 && reply[reply.size() - 6] == '9')
        at = reply.size() - 5; // model-M2: "9", four checksum characters, one end character
    bool ok = at >= 0;
    for (qsizetype i = 0; ok && i < 4; ++i) ok = isHex(reply[at + i]);
    if (spoiled) *spoiled = ok;
    if (!ok) return reply;
    // The 16-bit cast makes FFFF wrap to 0000, so the field stays four digits long.
    const quint16 value = quint16(reply.mid(at, 4).toUShort(nullptr, 16) + 1);
    QByteArray out = reply;
    out.replace(at, 4, QByteArray::number(value, 16).toUpper().rightJustified(4, '0'));
    return out;
}

bool writeReply(const QString &dir, const QByteArray &command, const QByteArray &reply, int ask)
{
    return writeFile(filePath(dir, command, ask, ".reply"), reply);
}

bool writeBehaviour(const QString &dir, const QByteArray &command, const QByteArray &text, int ask)
{
    return writeFile(filePath(dir, command, ask, ".behaviour"), text);
}

}
