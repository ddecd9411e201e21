// Stands in for ombrix_s in the launcher's tests: writes its working folder and arguments to
// $OMBRIX_HOME/ombrix_s.started and ends.
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSaveFile>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QSaveFile f(QDir(qEnvironmentVariable("OMBRIX_HOME")).filePath(QStringLiteral("ombrix_s.started")));
    if (!f.open(QIODevice::WriteOnly))
        return 1;
    f.write(QDir::currentPath().toUtf8() + '\n' + QCoreApplication::arguments().mid(1).join(' ').toUtf8() + '\n');
    return f.commit() ? 0 : 1;
}
