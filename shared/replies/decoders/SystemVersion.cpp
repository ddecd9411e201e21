// Console software version comparison and the working-text routines of the i907 decoder.
#include "SystemSetupDecoders.h"
#include "utilities.h"

namespace decoders {
namespace system {
namespace {
// The number of characters of the decimal text of the text's leading number ("25B" 2, "003.B" 1).
qsizetype numberWidth(const QString &text)
{
    // The double keeps only the numeric value, so leading zeros and a suffix letter do not count
    // towards the width.
    const double v = utilities::DecimalValue(text.toLatin1());
    return QString::number(v, 'g', 15).size();
}
} // namespace

VersionCompareError::VersionCompareError(qint32 mode)
    : std::runtime_error("Unknown comparison type"), m_mode(mode)
{
}

QString VersionCompareError::description() const
{
    return QStringLiteral("Unknown comparison type: ") + QString::number(m_mode);
}

bool CompareVersionString(const QString &first, const QString &second, qint32 mode)
{
    const qsizetype a = numberWidth(first), b = numberWidth(second);
    QString x = first, y = second;
    // Zeros on the left bring both leading numbers to one width, so that comparing characters also
    // orders the numbers: "5A" against "25B" becomes "05A" against "25B" and sorts lower, while
    // the bare texts would put '5' above '2'.
    if (a < b) x.prepend(QString(b - a, QLatin1Char('0')));
    else if (b < a) y.prepend(QString(a - b, QLatin1Char('0')));
    const int c = QString::compare(x, y, Qt::CaseSensitive);
    switch (mode) {
    case 0: return c < 0;
    case 1: return c == 0;
    case 2: return c > 0;
    case 3: return c >= 0;
    case 4: return c <= 0;
    default: throw VersionCompareError(mode);
    }
}

QByteArray TakeText(qint32 n, QByteArray &w)
{
    // Tested before the cut because left() would quietly return a shorter text; on a raise w is
    // unchanged.
    if (n < 0 || n > w.size()) throw utilities::FieldError("fewer characters than asked for");
    const QByteArray taken = w.left(n);
    w.remove(0, n);
    return taken;
}

qint16 TakeHexByte(qint32 n, QByteArray &w)
{
    return utilities::HexByteValue(TakeText(n, w));
}

QByteArray ReadCountedText(QByteArray &w, qint32 n)
{
    // The count takes n characters and is hexadecimal: with n 2, "03ABCD" returns "ABC" and leaves
    // "D" in w.
    const QByteArray count = TakeText(n, w);
    bool ok = false;
    const int length = count.toInt(&ok, 16);
    if (!ok) throw utilities::FieldError("count is not hexadecimal");
    return TakeText(length, w);
}

void DropChars(qint32 start, qint32 n, QByteArray &w)
{
    if (start < 1 || n < 0 || start - 1 + n > w.size()) throw utilities::FieldError("fewer characters than dropped");
    // start counts from 1 and what stands before it goes too: start 3 with n 2 turns "ABCDEF" into
    // "EF".
    w = w.mid(start - 1 + n);
}

void StripControlChars(QByteArray &w)
{
    // Only the bytes 1 and 3 are removed, wherever they stand; other control characters stay.
    w.replace('\x01', QByteArray()).replace('\x03', QByteArray());
}

}
}
