#pragma once
#include <QString>

// Appends lines to one text log file (Latin-1, CR LF): an optional buffer written as a line of its
// own, a prefix, breaking at a column, non-printing characters as "[XX]", and a size limit that cuts
// the file back to its newest whole entries. The file is opened and closed for every write.
// Without a size limit the file is still bounded: past the ceiling it becomes its one previous
// generation (LogRotation), and one line never holds more than kMaxLineChars of a text.
class clsLogFile {
public:
    static constexpr qint64 kCeilingBytes = 16 * 1024 * 1024;
    static constexpr qsizetype kMaxLineChars = 1024 * 1024;
    // Test hook: the ceiling of files without a size limit (0 or less: kCeilingBytes).
    static void setCeilingBytes(qint64 bytes);

    clsLogFile() = default;
    // A non-empty Buffer is written as a line, followed by an empty line.
    ~clsLogFile();
    clsLogFile(const clsLogFile &) = delete;
    clsLogFile &operator=(const clsLogFile &) = delete;

    // Writes a waiting Buffer as a line of its own (and empties it), then the text with the prefix.
    void WriteLine(const QString &text, const QString &prefix = QString());

    QString Buffer() const { return m_buffer; }
    void setBuffer(const QString &text) { m_buffer = text; }
    int WrapAtCols() const { return m_wrapAtCols; }
    void setWrapAtCols(int cols) { m_wrapAtCols = cols; }
    bool WriteNonAlphaNumericsAsHex() const { return m_hex; }
    void setWriteNonAlphaNumericsAsHex(bool on) { m_hex = on; }
    // Lines written as UTF-8 (as the suite's other logs); else as 8-bit text (a console's bytes).
    void setUtf8(bool on) { m_utf8 = on; }
    // false: setting FileName empties the file; true: it keeps it.
    bool CreateOrAppend() const { return m_createOrAppend; }
    void setCreateOrAppend(bool append) { m_createOrAppend = append; }
    QString FileName() const { return m_fileName; }
    // Stores the path and opens the file once (creating it); nothing is written while that failed.
    void setFileName(const QString &path);
    int RewriteBytes() const { return m_rewriteBytes; }
    void setRewriteBytes(int bytes) { m_rewriteBytes = bytes; }
    int MaxSizeBytes() const { return m_maxSizeBytes; }
    void setMaxSizeBytes(int bytes) { m_maxSizeBytes = bytes; }
    // The file's size in bytes; -1 when it does not exist.
    qint64 CurrentSize() const;
    bool isUsable() const { return m_usable; }

    // "[" + two upper-case hex digits + "]" for every character of code 32 or less, or above 126.
    static QString EscapeNonPrintables(const QString &text);

private:
    void AppendText(const QString &text, const QString &prefix);
    void TrimToTail();

    QString m_buffer;
    int m_maxSizeBytes = 0;
    int m_rewriteBytes = 0;
    QString m_fileName;
    bool m_hex = false;
    bool m_utf8 = false;
    int m_wrapAtCols = 0;
    bool m_createOrAppend = false;
    bool m_usable = false;
};
