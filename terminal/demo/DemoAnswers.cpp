/*
 * Answers console requests from files. LoadDemoData fills two tables, one for computer replies and
 * one for panel replies, and ProcessDemoCommand picks the lookup by the letter found in the
 * request. Display replies are not held in memory: their file is read again for each request.
 */
#include "DemoAnswers.h"
#include "StringTable.h"
#include "utilities.h"
#include <QDir>
#include <QFile>
#include <QLocale>

namespace u = utilities;

namespace {
constexpr char kSoh = '\x01';

// A display reply file name may hold only the command's letters, digits, "@" and "~".
bool safeName(const QByteArray &name)
{
    if (name.isEmpty()) return false;
    for (char c : name)
        if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '@' || c == '~'))
            return false;
    return true;
}
}

DemoAnswers::DemoAnswers(QString demoFolder) : m_folder(std::move(demoFolder)) {}

void DemoAnswers::LoadDemoData(const QByteArray &etx)
{
    QFile file(QDir(m_folder).filePath(LoadResString(3503)));
    if (!file.open(QIODevice::ReadOnly)) return;
    // The tables are emptied only once the file is open, so a failed reload keeps the earlier
    // replies.
    m_replies.clear();
    m_panel.clear();
    bool open = false;
    QByteArray block;
    while (!file.atEnd()) {
        QByteArray line = file.readLine();
        // A failed read gives an empty line without reaching the end of the file, so the loop has
        // to stop here.
        if (line.isEmpty() && file.error() != QFile::NoError) break;
        while (line.endsWith('\n') || line.endsWith('\r')) line.chop(1);
        // A start mark inside an open block drops what was collected so far; lines outside a block
        // are ignored.
        if (line.contains("COMMAND_START")) {
            open = true;
            block.clear();
            continue;
        }
        if (!open) continue;
        if (!line.contains("COMMAND_END")) {
            block += line;
            continue;
        }
        open = false;
        DemoReply r;
        r.ReplyText = block + etx;
        if (block.contains("&&")) {
            // A full table drops the reply but reading goes on, since the other table may still
            // have room.
            if (m_replies.size() >= kMaxReplies) continue;
            // CharCodeAt counts from 1 and mid from 0. For a block of SOH followed by i20100, Key1
            // is the character 2, Key2 is 01 and Key3 is 00, the same fields
            // LocateComputerCommandData takes from a request.
            r.Key1 = u::CharCodeAt(block, 3);
            r.Key2 = u::HexByteValue(block.mid(3, 2));
            r.Key3 = u::HexFieldValue(block, 6, 2);
            m_replies << r;
        } else if (IsM2Command(block)) {
            if (m_panel.size() >= kMaxPanelReplies) continue;
            r.Key1 = u::CharCodeAt(block, 2);
            r.Key2 = u::CharCodeAt(block, 3);
            r.Key3 = u::CharCodeAt(block, 4);
            m_panel << r;
        }
    }
}

QByteArray DemoAnswers::ProcessDemoCommand(const QByteArray &request, bool securityEnabled, const QByteArray &etx,
                                           const QDateTime &now) const
{
    const qsizetype from = securityEnabled ? 7 : 0;
    QByteArray answer;
    const qsizetype display = request.indexOf('I', from);
    const qsizetype computer = request.indexOf('i', from);
    if (display >= 0) {
        // The display letter stays in the key because it is part of the file name; the computer
        // lookup starts after its letter.
        answer = LocateDisplayCommandData(request.mid(display, 6), etx);
    } else if (computer >= 0) {
        answer = LocateComputerCommandData(request.mid(computer + 1, 6), etx, now);
    } else {
        const qsizetype soh = request.indexOf(kSoh, from);
        // When no panel reply matches, answer stays empty.
        LocatePanelCommandData(soh >= 0 ? request.mid(soh + 1, 6) : request.left(6), answer, etx, now);
    }
    return answer;
}

QByteArray DemoAnswers::LocateComputerCommandData(const QByteArray &t, const QByteArray &etx, const QDateTime &now) const
{
    const quint8 group = u::CharCodeAt(t, 1);
    const qint16 code = u::HexByteValue(t.mid(1, 2));
    const qint16 item = u::HexByteValue(t.mid(3, 2));
    for (const DemoReply &r : m_replies)
        if (r.Key1 == group && r.Key2 == code && r.Key3 == item) return r.ReplyText;
    return kSoh + t + now.toString(QStringLiteral("yyMMddHHmm")).toLatin1() + "&&9999" + etx;
}

bool DemoAnswers::LocatePanelCommandData(const QByteArray &t, QByteArray &reply, const QByteArray &etx,
                                         const QDateTime &now) const
{
    if (t.size() < 3) return false;
    if (t.contains("0@3")) {
        const QLocale c = QLocale::c();
        // Date and time take 13 and 11 characters, 24 together, and the second line is cut or
        // padded to 24 as well, so the fields after them keep their places. The C locale keeps
        // month names in English.
        const QByteArray line1 = (c.toString(now, QStringLiteral("MMM dd, yyyy ")) + c.toString(now, QStringLiteral("hh:mm:ss AP")))
                                     .toLatin1();
        const QByteArray line2 = LoadResString(3504).toLatin1().left(24).leftJustified(24, ' ');
        reply = kSoh + QByteArray("0@3") + line1 + line2 + "0FFFF030000002710000000271000000027109ECCF" + etx;
        return true;
    }
    for (const DemoReply &r : m_panel)
        if (r.Key1 == quint8(t.at(0)) && r.Key2 == quint8(t.at(1)) && r.Key3 == quint8(t.at(2))) {
            reply = r.ReplyText;
            return true;
        }
    return false;
}

QByteArray DemoAnswers::LocateDisplayCommandData(QByteArray command, const QByteArray &etx) const
{
    const qsizetype star = command.indexOf('*');
    // Windows file names cannot hold a star: I20*00 is read from I20~00.dat.
    if (star >= 0) command[star] = '~';
    const QString path = QDir(m_folder).filePath(QString::fromLatin1(command) + QStringLiteral(".dat"));
    QFile file(path);
    // The name is checked before opening, so a command with a dot or a slash gets the error text
    // instead of a file.
    if (safeName(command) && file.open(QIODevice::ReadOnly)) {
        QByteArray answer;
        while (!file.atEnd()) {
            QByteArray line = file.readLine();
            while (line.endsWith('\n') || line.endsWith('\r')) line.chop(1);
            answer += line + '\r';
        }
        // After a read error the partial answer is dropped and the error text is sent.
        if (file.error() == QFile::NoError) return answer + etx;
    }
    return (LoadResString(3500) + QLatin1Char(' ') + path + QLatin1Char(' ') + LoadResString(3502)).toLatin1() + '\r' + etx;
}
