/*
 * Turns the console's display replies into two captions, a cursor position and lamp flags, which
 * each tick then animates. Replies and ticks share these fields: a reply sets them, and Tick
 * advances the lamp phases and writes the cursor mark into a caption. A separate helper chooses
 * the commands sent on closing.
 */
#include "FrontPanelDisplay.h"

namespace {
// Two hexadecimal digits; false for anything else.
bool hexPair(const QByteArray &field, int &value)
{
    if (field.size() != 2 || !isxdigit(uchar(field[0])) || !isxdigit(uchar(field[1]))) return false;
    value = field.toInt(nullptr, 16);
    return true;
}
}

QString FrontPanelDisplay::DoubleAmpersands(const QString &line, int &added)
{
    QString doubled = line;
    doubled.replace(QLatin1Char('&'), QStringLiteral("&&"));
    added = int(doubled.size() - line.size());
    return doubled;
}

// "\x01" "0@3" line 1 (24) line 2 (24) . row col (2+2 hex) 14 ignored, alarm A B (4+4), 2 ignored,
// warning A B (4+4), then the end characters.
bool FrontPanelDisplay::ProcessResponse(const QByteArray &reply)
{
    const qsizetype p = reply.indexOf(kPoll.toLatin1());
    // The last field starts at offset 84 and is 4 long, so 88 characters are needed from the echo
    // on.
    if (p < 0 || reply.size() < p + 88) return false;
    int added[3] = {0, 0, 0};
    m_line1 = QLatin1Char(' ') + DoubleAmpersands(QString::fromLatin1(reply.mid(p + 3, 24)), added[1]);
    m_line2 = QLatin1Char(' ') + DoubleAmpersands(QString::fromLatin1(reply.mid(p + 27, 24)), added[2]);
    int row = 0, column = 0;
    if (!hexPair(reply.mid(p + 52, 2), row) || !hexPair(reply.mid(p + 54, 2), column)) return true;
    // Rows 0 and 1 become 1 and 2; anything higher becomes 0, for which added holds 0.
    CursorRow = qint16(row + 1 > 2 ? 0 : row + 1);
    // Column 0 without added ampersands gives 2, the first character after the leading blank.
    // Values above 24 become 0, meaning no cursor.
    const int c = column + 2 + added[CursorRow];
    CursorColumn = qint16(c > 24 ? 0 : c);
    // A lamp counts as active when its two four-character fields are equal.
    bAlarmLEDBlinking = reply.mid(p + 70, 4) == reply.mid(p + 74, 4);
    bWarningLEDBlinking = reply.mid(p + 80, 4) == reply.mid(p + 84, 4);
    return true;
}

void FrontPanelDisplay::Tick()
{
    ++nBlinkCount;
    if (!bAlarmLEDBlinking) {
        m_alarmPicture = Dark;
    } else {
        bAlarmLEDLit = !bAlarmLEDLit;
        m_alarmPicture = bAlarmLEDLit ? Red : Dark;
    }
    if (!bWarningLEDBlinking) {
        m_warningPicture = Dark;
    } else {
        // Both active: the warning lamp is lit while the alarm lamp is dark.
        if (bAlarmLEDBlinking) bWarningLEDLit = bAlarmLEDLit;
        bWarningLEDLit = !bWarningLEDLit;
        m_warningPicture = bWarningLEDLit ? Yellow : Dark;
    }
    if (CursorRow != 0 && CursorColumn != 0) {
        QString &line = CursorRow == 2 ? m_line2 : m_line1;
        // Replaces one character: at column 2 the text before it is left(1) and the rest starts at
        // mid(2). The mark stays until a display reply rewrites the caption.
        line = line.left(CursorColumn - 1) + QChar(127) + line.mid(CursorColumn);
    }
}

namespace ConsoleCloseBatch {
// Reads digits, one dot and more digits, so 14.5.2 gives 14.5 and text without a leading number
// gives 0.
double VersionValue(const QString &version)
{
    const QString v = version.trimmed();
    int i = 0;
    while (i < v.size() && v[i].unicode() < 128 && v[i].isDigit()) ++i;
    if (i < v.size() && v[i] == QLatin1Char('.')) {
        ++i;
        while (i < v.size() && v[i].unicode() < 128 && v[i].isDigit()) ++i;
    }
    return v.left(i).toDouble();
}

QString For(const QString &consoleType, const QString &softwareVersion, bool terminal)
{
    const QString t = consoleType.trimmed().toUpper();
    // Version 14 itself counts as older, 14.5 as newer.
    bool newer = t == QLatin1String("D") || t == QLatin1String("3") || VersionValue(softwareVersion) > 14;
    if (terminal && (t == QLatin1String("E") || t == QLatin1String("4"))) newer = true;
    return QStringLiteral("i50301&&i50302&&i50303&&i50304&&") + (newer ? QStringLiteral("i51700") : QStringLiteral("i50500"));
}
}
