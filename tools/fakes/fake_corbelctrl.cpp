// A fake of the web application's control command for the site manager's tests. Installed (copied
// or linked) as Corbel/Corbelctrl or Corbel/Corbel. Each run appends its program name and
// arguments as one line to "calls.txt" beside it, then does what "behaviour.ini" beside it says for
// its first argument ("Start", "Stop", "HALT"; the section [none] for no argument):
//   notices=APACHEOK,VornOK   notices sent to 127.0.0.1:<port>, one connection each
//   port=4444                 the listener port
//   hang=1                    never end by itself (a hung command)
//   exit=255                  the exit code (0 by default)
#include "OneNotice.h"
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QThread>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QString self = QCoreApplication::applicationFilePath();
    const QDir dir = QFileInfo(QString::fromLocal8Bit(argv[0])).absoluteDir();
    const QStringList args = app.arguments().mid(1);
    {
        QFile log(dir.filePath(QStringLiteral("calls.txt")));
        if (log.open(QIODevice::Append | QIODevice::Text))
            log.write((QStringList{QFileInfo(QString::fromLocal8Bit(argv[0])).fileName()} + args).join(QLatin1Char(' ')).toLocal8Bit() + '\n');
    }
    Q_UNUSED(self);
    QSettings behaviour(dir.filePath(QStringLiteral("behaviour.ini")), QSettings::IniFormat);
    behaviour.beginGroup(args.isEmpty() ? QStringLiteral("none") : args.first());
    const quint16 port = quint16(behaviour.value(QStringLiteral("port"), 4444).toUInt());
    for (const QString &notice : behaviour.value(QStringLiteral("notices")).toStringList())
        OneNotice::send(QHostAddress::LocalHost, port, notice.toLatin1());
    if (behaviour.value(QStringLiteral("hang")).toBool())
        QThread::sleep(600);
    return behaviour.value(QStringLiteral("exit"), 0).toInt();
}
