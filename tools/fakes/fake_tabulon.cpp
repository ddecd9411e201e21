// A fake of the calibration file processor for the site manager's tests: appends "started" to
// "calls.txt" in its folder, then ends (exit 0) once "quitapp.dat" is there, writing "quit"; it
// gives up after 120 s.
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QThread>

namespace {
void note(const QDir &dir, const char *line)
{
    QFile log(dir.filePath(QStringLiteral("calls.txt")));
    if (log.open(QIODevice::Append | QIODevice::Text))
        log.write(QByteArray(line) + '\n');
}
}

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QDir dir = QFileInfo(QString::fromLocal8Bit(argv[0])).absoluteDir();
    note(dir, "started");
    const QDeadlineTimer deadline(120000);
    while (!deadline.hasExpired()) {
        if (QFileInfo::exists(dir.filePath(QStringLiteral("quitapp.dat")))) {
            note(dir, "quit");
            return 0;
        }
        QThread::msleep(20);
    }
    return 1;
}
