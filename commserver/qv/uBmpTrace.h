#pragma once
#include <QByteArray>
#include <QElapsedTimer>
#include <QFile>
#include <QString>

enum class TBmpDirection { None, Garbage, Transmit, Receive, Retry, Retry2 };

// The byte trace of a block-mode session ("BMP Trace.log"): a header per change of direction
// with the time since the session start, 16 bytes a line as hex and characters, and the
// packet descriptions. The security word of a client packet is written masked.
class TBmpTrace {
public:
    ~TBmpTrace();
    // Creates or empties the file; throws EFatalError when it cannot be opened.
    void Open(const QString &fileName);
    void Close();
    bool IsOpen() const { return m_file.isOpen(); }
    void StartSession() { m_clock.start(); }

    void Byte(quint8 b, TBmpDirection direction, bool secret = false);
    // The pending bytes as a line, then an empty line when any were pending.
    void Flush();
    // A description line: "+" at the end adds an empty line, "-" continues the line.
    void Line(const QString &text);
    void SetRetry() { m_direction = TBmpDirection::Retry; }
    void EndDescription() { m_direction = TBmpDirection::None; }
    TBmpDirection Direction() const { return m_direction; }
    static QString DirectionName(TBmpDirection d);
    // ">> %-8s at ... seconds:" for an elapsed time in ms.
    static QString HeaderLine(TBmpDirection d, qint64 elapsedMs);

private:
    void writeBytes();
    void write(const QByteArray &bytes);
    QFile m_file;
    QElapsedTimer m_clock;
    TBmpDirection m_direction = TBmpDirection::None;
    QByteArray m_pending;
    QByteArray m_pendingSecret;
    bool m_midLine = false;
};
