#pragma once
#include <QByteArray>
#include <QFile>
#include <QString>
#include <optional>

// One file of raw replies given to ombrix_replay. It is read at most one byte past the limit, so
// that a device without an end (/dev/zero) or a huge file is refused rather than read into memory.
struct ReplayInput {
    static constexpr qint64 kMaxBytes = qint64(64) << 20;

    QString path;
    std::optional<QByteArray> bytes; // set once read

    // Reads the file unless it was read already; false with `problem` ("the file cannot be read",
    // "the file is larger than 64 MiB").
    bool load(QString *problem);
};

// Header only: the tests that build ReplayRunner.cpp into themselves need no other source.
inline bool ReplayInput::load(QString *problem)
{
    if (bytes)
        return true;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Unbuffered)) {
        *problem = QStringLiteral("the file cannot be read");
        return false;
    }
    // Read into one buffer of limit + 1 bytes; pages are only touched as they are filled.
    QByteArray read(kMaxBytes + 1, Qt::Uninitialized);
    qint64 got = 0;
    while (got < read.size()) {
        const qint64 n = f.read(read.data() + got, read.size() - got);
        if (n <= 0)
            break;
        got += n;
    }
    read.truncate(got);
    read.squeeze();
    if (f.error() != QFileDevice::NoError) {
        *problem = QStringLiteral("the file cannot be read");
        return false;
    }
    if (read.size() > kMaxBytes) {
        *problem = QStringLiteral("the file is larger than %1 MiB").arg(kMaxBytes >> 20);
        return false;
    }
    bytes = std::move(read);
    return true;
}
