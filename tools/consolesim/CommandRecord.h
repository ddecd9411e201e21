#pragma once
#include <QByteArray>
#include <QFile>
#include <QString>

// The record file of a simulator: one line per command received, written at once.
class CommandRecord {
public:
    bool open(const QString &path, QString *error); // an empty path records nothing
    void add(const QByteArray &line);

    // Bytes below 32 or above 126 become "[XX]" (two hex digits), so each record stays one line.
    static QByteArray printable(const QByteArray &bytes);

private:
    QFile m_file;
};
