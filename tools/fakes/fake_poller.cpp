// A fake of the poller ombrix_p for the site manager's tests. Run as "<folder>/ombrix_p <site id>"
// (a link to this file), it opens the data source "Ombrix", marks the site's due rows in process
// (the first one as the current item), appends "start <site> <pid>" to fake_poller.txt in the base
// folder, then does what fake_poller.ini there says, in the section [site<id>] or else [default]:
//   run_ms=500     how long the "collection" takes (0 by default)
//   hang=1         never end: the rows stay marked (a hung poller)
//   free=1         at the end only free the rows, without moving them on
//   next_min=60    minutes from now to the rows' next due time (60 by default)
//   reserve=1      reserve a serial or modem site's port in [OpenPorts] first, as the poller
//                  does ("busy <site>" and an end without work when it is taken), freed at the end
// At the end the rows are moved on (or freed), "done <site>" is appended, and it exits with 0.
#include "Clock.h"
#include "OmbrixADODB.h"
#include "OpenPorts.h"
#include "Recordset.h"
#include "Paths.h"
#include "PollDB.h"
#include "modModelessMsgBox.h"
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSettings>
#include <QThread>
#include <cstdio>

namespace {
// The site's port, as the poller takes it: serial (1) and modem (2) sites only; 0 for others.
int sitePort(qint32 site)
{
    Recordset rs;
    if (!OmbrixADODB::ExecuteSqlWRet(QStringLiteral("SELECT [Connection Type], [COM Port], [Modem COM Port] FROM [Site Setup]"
                                                    " WHERE [Site ID] = ?"), rs, {site})
        || rs.eof())
        return 0;
    const QString type = rs.text(QStringLiteral("Connection Type")).trimmed();
    if (type != QLatin1String("1") && type != QLatin1String("2"))
        return 0;
    return OpenPorts::SitePortNumber(type, int(rs.integer(QStringLiteral("COM Port"))), int(rs.integer(QStringLiteral("Modem COM Port"))));
}

void note(const QString &line)
{
    QFile f(QDir(Paths::baseFolder()).filePath(QStringLiteral("fake_poller.txt")));
    if (f.open(QIODevice::WriteOnly | QIODevice::Append))
        f.write(line.toLocal8Bit() + '\n');
}
}

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    modModelessMsgBox::setHandler([](const QString &prompt, int style, const QString &) {
        std::fprintf(stderr, "fake_poller: %s\n", qPrintable(prompt));
        return modModelessMsgBox::defaultResult(style);
    });
    const QStringList args = app.arguments();
    bool ok = false;
    const qint32 site = args.size() == 2 ? args.at(1).toInt(&ok) : 0;
    if (!ok)
        return 2;
    QSettings ini(QDir(Paths::baseFolder()).filePath(QStringLiteral("fake_poller.ini")), QSettings::IniFormat);
    const QString section = ini.childGroups().contains(QStringLiteral("site%1").arg(site)) ? QStringLiteral("site%1").arg(site)
                                                                                           : QStringLiteral("default");
    ini.beginGroup(section);
    QString error;
    if (!OmbrixADODB::OpenConnection(QString(), &error)) {
        std::fprintf(stderr, "fake_poller: %s\n", qPrintable(error));
        return 3;
    }
    const int port = ini.value(QStringLiteral("reserve")).toBool() ? sitePort(site) : 0;
    if (port > 0 && OpenPorts::ReservePort(port) != OpenPorts::Reservation::Reserved) {
        note(QStringLiteral("busy %1").arg(site));
        return 0;
    }
    PollDB::MarkSiteItemsInProcess(site);
    const PollingQueueItem current = PollDB::GetCurrentQueueItem(site);
    if (current.Found)
        PollDB::MarkItemPolling(current.ID);
    note(QStringLiteral("start %1 %2").arg(site).arg(QCoreApplication::applicationPid()));
    if (ini.value(QStringLiteral("hang")).toBool())
        for (;;)
            QThread::sleep(60);
    QThread::msleep(ini.value(QStringLiteral("run_ms"), 0).toUInt());
    if (ini.value(QStringLiteral("free")).toBool())
        PollDB::ClearSiteInProcess(site);
    else
        OmbrixADODB::ExecuteSqlNoRet(
            QStringLiteral("UPDATE [Polling Queue] SET [Date & time] = ?, [Attempts] = 0, [Poll in Process] = 0,"
                           " [Current Item Polling] = 0 WHERE [Site ID] = ? AND [Poll in Process] = 1"),
            {Clock::now().addSecs(60 * ini.value(QStringLiteral("next_min"), 60).toInt()), site});
    if (port > 0)
        OpenPorts::SetPortOpen(port, 0);
    note(QStringLiteral("done %1").arg(site));
    OmbrixADODB::CloseConnection();
    return 0;
}
