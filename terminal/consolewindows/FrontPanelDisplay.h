#pragma once
#include <QByteArray>
#include <QString>

// The front panel's display and lamps as the console's display replies set them, and the
// blinking of the one-second tick. Pure: frmConsole shows what it holds.
class FrontPanelDisplay {
public:
    // Lamp pictures of imlIcons (1-based).
    enum Lamp { Dark = 1, Green = 2, Yellow = 3, Red = 4 };

    // The display poll and the echo that locates its reply.
    static inline const QString kPoll = QStringLiteral("0@3");

    // Every "&" doubled; `added` the number of characters added.
    static QString DoubleAmpersands(const QString &line, int &added);

    // The reply of a requester-1 entry. Only a display reply (one holding "0@3" with the
    // character at offset 87 present) changes anything: the two captions at once, the cursor and
    // lamp flags for the next tick (kept as they were when a cursor field is not two hex digits).
    // True when the reply was a display reply.
    bool ProcessResponse(const QByteArray &reply);

    // One tick: the blink count, the lamp phases and the cursor mark on its line's caption.
    void Tick();

    // The lamp pictures after the last tick.
    int alarmPicture() const { return m_alarmPicture; }
    int warningPicture() const { return m_warningPicture; }
    // The caption of display line 1 or 2.
    QString caption(int line) const { return line == 2 ? m_line2 : m_line1; }
    void setCaption(int line, const QString &text) { (line == 2 ? m_line2 : m_line1) = text; }

    qint32 nBlinkCount = 0;
    bool bAlarmLEDBlinking = false;
    bool bWarningLEDBlinking = false;
    bool bAlarmLEDLit = false;
    bool bWarningLEDLit = false;
    qint16 CursorRow = 0;
    qint16 CursorColumn = 0;

private:
    QString m_line1, m_line2;
    int m_alarmPicture = Dark, m_warningPicture = Dark;
};

// The close batch of the front panel (terminal false) or the terminal: header lines 1 to 4,
// then the system units of the newer consoles ("i51700") or the older ones ("i50500").
namespace ConsoleCloseBatch {
QString For(const QString &consoleType, const QString &softwareVersion, bool terminal);
// The numeric value of a version text's leading number ("16" 16, "14.5" 14.5, "x" 0).
double VersionValue(const QString &version);
}
