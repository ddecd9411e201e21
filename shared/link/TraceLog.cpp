#include "TraceLog.h"
#include "GeneralSettings.h"
#include "GeneralText.h"
#include "Paths.h"
#include <QDir>

void TraceLog::open(const QString &siteLabel, const QString &startedStamp)
{
    const QString folder = Paths::subFolder(QStringLiteral("log"));
    if (folder.isEmpty()) return;
    m_log.setWrapAtCols(80);
    m_log.setWriteNonAlphaNumericsAsHex(true);
    m_log.setCreateOrAppend(true);
    // The label is database text: it names a file only inside the log folder.
    const QString label = General::MakeValidFileName(siteLabel);
    QString name;
    if (General::GetZtTraceGrowthLimited()) {
        m_log.setMaxSizeBytes(64000);
        m_log.setRewriteBytes(40000);
        name = label + QStringLiteral(" Zt.trc");
    } else {
        name = label + QStringLiteral(" [") + startedStamp + QStringLiteral("] Zt.trc");
    }
    m_log.setFileName(QDir(folder).filePath(name));
}

QString TraceLog::masked(const QByteArray &bytes) const
{
    QByteArray b = bytes;
    if (!m_code.isEmpty())
        b.replace(m_code, QByteArray(m_code.size(), '*'));
    return QString::fromLatin1(b);
}

void TraceLog::transmit(const QByteArray &sent)
{
    if (!isOpen()) return;
    m_log.WriteLine(QString());
    m_log.WriteLine(QStringLiteral("Transmit:"));
    m_log.WriteLine(masked(sent));
    m_log.WriteLine(QString());
    m_log.WriteLine(QStringLiteral("Receive:"));
}

void TraceLog::received(const QByteArray &piece)
{
    if (!isOpen()) return;
    m_log.setBuffer(m_log.Buffer() + masked(piece));
}

void TraceLog::refused(const QString &reason)
{
    if (!isOpen()) return;
    // The bytes received so far keep their escapes; the note itself is plain text.
    const QString pending = m_log.Buffer();
    m_log.setBuffer(QString());
    if (!pending.isEmpty()) m_log.WriteLine(pending);
    m_log.setWriteNonAlphaNumericsAsHex(false);
    m_log.WriteLine(QStringLiteral("Reply refused: ") + reason);
    m_log.setWriteNonAlphaNumericsAsHex(true);
}
