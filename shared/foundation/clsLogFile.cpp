#include "clsLogFile.h"
#include "LogRotation.h"
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace {
qint64 g_ceilingBytes = clsLogFile::kCeilingBytes;
}

void clsLogFile::setCeilingBytes(qint64 bytes) { g_ceilingBytes = bytes > 0 ? bytes : kCeilingBytes; }

clsLogFile::~clsLogFile()
{
    if (!m_buffer.isEmpty())
        WriteLine(QString());
}

void clsLogFile::setFileName(const QString &path)
{
    m_fileName = path;
    QFile f(path);
    m_usable = f.open(m_createOrAppend ? (QIODevice::WriteOnly | QIODevice::Append)
                                       : (QIODevice::WriteOnly | QIODevice::Truncate));
}

qint64 clsLogFile::CurrentSize() const
{
    const QFileInfo info(m_fileName);
    return info.exists() ? info.size() : -1;
}

void clsLogFile::WriteLine(const QString &text, const QString &prefix)
{
    if (!m_buffer.isEmpty()) {
        const QString waiting = m_buffer;
        m_buffer.clear();
        AppendText(waiting, QString());
    }
    AppendText(text, prefix);
}

QString clsLogFile::EscapeNonPrintables(const QString &text)
{
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        const ushort code = c.unicode() < 256 ? c.unicode() : ushort('?');
        if (code <= 32 || code > 126)
            out += QStringLiteral("[%1]").arg(code, 2, 16, QLatin1Char('0')).toUpper();
        else
            out += c;
    }
    return out;
}

void clsLogFile::AppendText(const QString &text, const QString &prefix)
{
    if (!m_usable)
        return;
    if (m_maxSizeBytes <= 0)
        LogRotation::rotateWhenFull(m_fileName, g_ceilingBytes);
    QFile f(m_fileName);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Append))
        return;
    QByteArray out;
    int col = 0;
    if (!prefix.isEmpty()) {
        out += m_utf8 ? prefix.toUtf8() : prefix.toLatin1();
        col = int(prefix.size());
    }
    for (const QChar c : LogRotation::bounded(text, kMaxLineChars)) {
        const QString s = m_hex ? EscapeNonPrintables(QString(c)) : QString(c);
        if (m_wrapAtCols != 0) {
            col += int(s.size());
            if (col > m_wrapAtCols) {
                out += "\r\n";
                col = int(s.size());
            }
        }
        out += m_utf8 ? s.toUtf8() : s.toLatin1();
    }
    out += "\r\n";
    f.write(out);
    f.close();
    if (m_maxSizeBytes > 0 && CurrentSize() > m_maxSizeBytes)
        TrimToTail();
}

void clsLogFile::TrimToTail()
{
    QFile in(m_fileName);
    if (!in.open(QIODevice::ReadOnly))
        return;
    const qint64 size = in.size();
    // Byte number size - RewriteBytes, counting from 1; a position before the file's start reads it all.
    const qint64 start = qMax<qint64>(0, size - m_rewriteBytes - 1);
    in.seek(start);
    QList<QByteArray> lines = in.readAll().split('\n');
    in.close();
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast(); // the text after the final line end
    for (QByteArray &l : lines) {
        if (l.endsWith('\r'))
            l.chop(1);
    }
    // The first line usually begins inside an entry: it is never kept. The log restarts at the first
    // entry after an empty line; a tail without one keeps its whole lines, so a log of single lines
    // is never emptied.
    int from = -1;
    for (int i = 1; i < lines.size(); ++i) {
        if (lines[i].isEmpty()) {
            from = i + 1;
            break;
        }
    }
    auto join = [&](int first) {
        QByteArray text;
        for (int i = first; i < lines.size(); ++i)
            text += lines[i] + "\r\n";
        return text;
    };
    QByteArray kept = from >= 0 ? join(from) : QByteArray();
    if (kept.trimmed().isEmpty())
        kept = join(lines.size() > 1 ? 1 : 0);
    if (kept.trimmed().isEmpty())
        return; // nothing whole to keep: the file stays as it is

    QSaveFile out(m_fileName);
    if (!out.open(QIODevice::WriteOnly))
        return;
    out.write(kept);
    out.commit();
}
