#include "ServerProgram.h"
#include "CoTrellonServerExIntf.h"
#include "ServerRegistration.h"
#include "StopSignal.h"
#include "TrellonServerExDBus.h"
#include "TrellonServerExMain.h"
#include "TrellonServerExTypes.h"
#include "uComManager.h"
#include "uComThreads.h"
#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusReply>
#include <QDBusServiceWatcher>
#include <QRegularExpression>
#include <QTimer>
#include <cstdio>

namespace {
QString whyNotTaken(QDBusConnection &bus, const QString &name)
{
    const QDBusReply<QString> owner = bus.interface()->serviceOwner(name);
    if (owner.isValid())
        return QStringLiteral("it is already owned by %1").arg(owner.value());
    const QString reason = bus.lastError().message();
    return reason.isEmpty() ? QStringLiteral("the bus refused it") : reason;
}
}

namespace ServerProgram {
Options parse(const QStringList &arguments)
{
    Options o;
    bool serve = false;
    for (int i = 1; i < arguments.size(); ++i) {
        QString a = arguments.at(i);
        const QString bare = a.toLower().remove(QRegularExpression(QStringLiteral("^(--|-|/)")));
        if (bare == QLatin1String("regserver")) {
            o.action = Options::Register;
            return o;
        }
        if (bare == QLatin1String("unregserver")) {
            o.action = Options::Unregister;
            return o;
        }
        if ((bare == QLatin1String("name") || bare == QLatin1String("client")) && i + 1 < arguments.size()) {
            (bare == QLatin1String("name") ? o.busName : o.client) = arguments.at(++i);
            serve = true;
        }
    }
    o.action = serve && !o.busName.isEmpty() ? Options::Serve : Options::Usage;
    return o;
}

int run(const QStringList &arguments)
{
    const Options o = parse(arguments);
    QString error;
    switch (o.action) {
    case Options::Register:
        if (ServerRegistration::Install(QCoreApplication::applicationFilePath(), &error))
            return 0;
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    case Options::Unregister:
        if (ServerRegistration::Remove(&error))
            return 0;
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    case Options::Usage: {
        // Asked for, the usage goes to standard output and is no failure.
        const bool asked = arguments.contains(QLatin1String("--help")) || arguments.contains(QLatin1String("-h"));
        std::fprintf(asked ? stdout : stderr,
                     "usage: %s --name <bus name> [--client <bus name>] | /regserver | /unregserver\n",
                     qPrintable(QCoreApplication::applicationName()));
        return asked ? 0 : 2;
    }
    case Options::Serve:
        break;
    }

    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        std::fprintf(stderr, "no session bus: %s\n", qPrintable(bus.lastError().message()));
        return 1;
    }
    // The client is followed by its unique name: a well-known name stands for its owner at start.
    QString client = o.client;
    if (!client.isEmpty() && !client.startsWith(QLatin1Char(':'))) {
        const QDBusReply<QString> owner = bus.interface()->serviceOwner(client);
        if (!owner.isValid()) {
            std::fprintf(stderr, "the client's bus name %s has no owner: %s\n", qPrintable(client),
                         qPrintable(owner.error().message()));
            return 1;
        }
        client = owner.value();
    }
    if (!bus.registerService(o.busName)) {
        std::fprintf(stderr, "cannot take the bus name %s: %s\n", qPrintable(o.busName), qPrintable(whyNotTaken(bus, o.busName)));
        return 1;
    }

    int exitCode = 0;
    {
        TfrmTrellonServerEx form;
        CoTrellonServerExIntf object(form);
        if (!client.isEmpty())
            object.SetClient(client);
        TrellonServerExDBus front(object, bus);
        // ExportAdaptors: property reads and writes go through the front's caller-checking adaptor.
        if (!bus.registerObject(QString::fromLatin1(TrellonServerExBus::ObjectPath), &front,
                                QDBusConnection::ExportAllSlots | QDBusConnection::ExportAllSignals
                                    | QDBusConnection::ExportAllProperties | QDBusConnection::ExportAdaptors)) {
            std::fprintf(stderr, "cannot register the object: %s\n", qPrintable(bus.lastError().message()));
            bus.unregisterService(o.busName);
            return 1;
        }
        auto quit = [] { QCoreApplication::exit(0); };
        front.onRelease = quit;
        form.HaltServer = quit;
        // SIGTERM, SIGINT: the loop ends, then the station's link is closed while the client still hears it.
        bool stopSignalled = false;
        StopSignal::onRequest(&front, [&] {
            stopSignalled = true;
            quit();
        });

        // The client leaving the bus releases its object.
        QDBusServiceWatcher watcher;
        watcher.setConnection(bus);
        watcher.setWatchMode(QDBusServiceWatcher::WatchForUnregistration);
        QObject::connect(&watcher, &QDBusServiceWatcher::serviceUnregistered, &front, [&](const QString &name) {
            if (name == object.Client()) {
                front.ClientGone();
                quit();
            }
        });
        QTimer clientWatch;
        clientWatch.setInterval(200);
        QObject::connect(&clientWatch, &QTimer::timeout, &front, [&] {
            if (object.Client().isEmpty())
                return;
            if (!watcher.watchedServices().contains(object.Client())) {
                watcher.addWatchedService(object.Client());
                if (!bus.interface()->isServiceRegistered(object.Client()))
                    quit();
            }
        });
        clientWatch.start();
        // A server nobody calls does not linger.
        QTimer::singleShot(60000, &front, [&] {
            if (object.Client().isEmpty() || !bus.interface()->isServiceRegistered(object.Client()))
                quit();
        });

        exitCode = QCoreApplication::exec();
        if (stopSignalled) {
            TSendThread::FinishAll(); // no waiting send starts on a link being closed
            form.DisconnectModule();
        }
        front.ClientGone();
        TSendThread::FinishAll();
        form.Manager->DestroyComModule();
        bus.unregisterObject(QString::fromLatin1(TrellonServerExBus::ObjectPath));
    }
    bus.unregisterService(o.busName);
    return exitCode;
}
}
