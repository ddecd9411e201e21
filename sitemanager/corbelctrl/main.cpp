// Corbelctrl: the stand-in control command of the web application's system manager, shipped for an
// installation without a web application. "Start" sends the notice "VornOK" to the site manager's
// listener port (Vorn\ListenerPort, 4444), "Stop" sends "VornSHUTDOWN", "HALT" ends. Exit code 0.
#include <QCoreApplication>
#include <QSettings>
#include <QTcpSocket>
#include <cstdio>

namespace {
void notify(const QByteArray &text)
{
    QSettings s(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Ombrix"), QStringLiteral("Ombrix"));
    bool ok = false;
    const int port = s.value(QStringLiteral("Vorn/ListenerPort"), 4444).toString().trimmed().toInt(&ok);
    QTcpSocket socket;
    socket.connectToHost(QStringLiteral("127.0.0.1"), quint16(ok && port > 0 && port < 65536 ? port : 4444));
    if (!socket.waitForConnected(5000)) {
        std::fprintf(stderr, "Corbelctrl: no listener: %s\n", qPrintable(socket.errorString()));
        return;
    }
    socket.write(text);
    socket.waitForBytesWritten(5000);
    socket.disconnectFromHost();
    if (socket.state() != QAbstractSocket::UnconnectedState)
        socket.waitForDisconnected(5000);
}
}

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QString command = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString();
    if (command == QLatin1String("Start"))
        notify("VornOK");
    else if (command == QLatin1String("Stop"))
        notify("VornSHUTDOWN");
    return 0;
}
