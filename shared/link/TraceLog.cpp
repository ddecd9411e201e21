#include "TraceLog.h"
#include "GeneralSettings.h"
#include "GeneralText.h"
#include "Paths.h"
#include <QDir>

void TraceLog::open(const QString &siteLabel, const QString &startedStamp, bool append)
{
    const QString folder = Paths::subFolder(QStringLiteral("log"));
    if (folder.isEmpty()) return;
    m_log.setWrapAtCols(80);
    m_log.setWriteNonAlphaNumericsAsHex(true);
    m_log.setCreateOrAppend(append);
    // The label is database text: it names a file only inside the log folder.
    const QString label = General::MakeValidFileName(siteLabel);
    QString ending;
    if (General::GetZtTraceGrowthLimited()) {
        m_log.setMaxSizeBytes(64000);
        m_log.setRewriteBytes(40000);
        ending = QStringLiteral(" Zt.trc");
    } else {
        ending = QStringLiteral(" [") + startedStamp + QStringLiteral("] Zt.trc");
    }
    m_log.setFileName(QDir(folder).filePath(General::FitFileNamePart(label, ending) + ending));
}

QByteArray TraceLog::maskCommCodes(const QByteArray &bytes)
{
    static const QByteArray stars(6, '*');
    QByteArray b = bytes;
    // i536 reply: item (2), date (10), the switch digit, then the six characters of the code.
    for (qsizetype at = b.indexOf("i536"); at >= 0; at = b.indexOf("i536", at + 1)) {
        const qsizetype code = at + 4 + 2 + 10 + 1;
        if (code < b.size()) b.replace(code, qMin<qsizetype>(6, b.size() - code), stars.left(qMin<qsizetype>(6, b.size() - code)));
    }
    // Set command (or its echo): "S5360" + port + the switch digit + the code up to the CR.
    for (qsizetype at = b.indexOf("S5360"); at >= 0; at = b.indexOf("S5360", at + 1)) {
        const qsizetype code = at + 7;
        qsizetype end = code;
        while (end < b.size() && end < code + 6 && b[end] != '\r' && b[end] != '\n' && b[end] != '\x03') ++end;
        if (end > code) b.replace(code, end - code, stars);
    }
    return b;
}

QString TraceLog::masked(const QByteArray &bytes) const
{
    QByteArray b = maskCommCodes(bytes);
    if (!m_code.isEmpty())
        b.replace(m_code, QByteArray(m_code.size(), '*'));
    return QString::fromLatin1(b);
}

void TraceLog::transmit(const QByteArray &sent)
{
    if (!isOpen()) return;
    m_pending.clear();
    m_log.WriteLine(QString());
    m_log.WriteLine(QStringLiteral("Transmit:"));
    m_log.WriteLine(masked(sent));
    m_log.WriteLine(QString());
    m_log.WriteLine(QStringLiteral("Receive:"));
}

void TraceLog::received(const QByteArray &piece)
{
    if (!isOpen()) return;
    m_pending += piece;
    if (m_pending.contains("536"))
        m_log.setBuffer(masked(m_pending)); // masked whole: the code may have begun in an earlier piece
    else
        m_log.setBuffer(m_log.Buffer() + masked(piece));
}

void TraceLog::refused(const QString &reason) { note(QStringLiteral("Reply refused: ") + reason); }

void TraceLog::note(const QString &text)
{
    if (!isOpen()) return;
    // The bytes received so far keep their escapes; the note itself is plain text.
    const QString pending = m_log.Buffer();
    m_log.setBuffer(QString());
    m_pending.clear();
    if (!pending.isEmpty()) m_log.WriteLine(pending);
    m_log.setWriteNonAlphaNumericsAsHex(false);
    m_log.WriteLine(text);
    m_log.setWriteNonAlphaNumericsAsHex(true);
}
