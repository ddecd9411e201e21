/*
 * Reads the command line and runs the server process from taking the bus name to giving it back.
 * Parsing only produces an action and a reason for refusal; run prints and sets the exit code. For
 * serving, it resolves the client, takes the name, builds form, object and bus front in that
 * order, and then stays in the event loop. Release, client loss, the halt timer, idleness and a
 * stop signal all end that loop through the same quit function, after which the clean-up runs in
 * one place.
 */
#include "ServerProgram.h"
#include "BusNames.h"
#include "ProgramArguments.h"
#include "CoTrellonServerExIntf.h"
#include "ServerRegistration.h"
#include "ServerStop.h"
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
const char *kUsage =
    "Usage: TrellonServerEx --name <bus name> [--client <bus name>] | /regserver | /unregserver\n"
    "\n"
    "The communication server of the Ombrix suite, a service on the session bus: it owns the link\n"
    "and the protocol of station equipment for the client that started it (the terminal program or\n"
    "the poller). It is not started by hand.\n"
    "\n"
    "  --name <bus name>    the bus name to take and serve under\n"
    "  --client <bus name>  serve that client alone (a well-known name stands for its owner at start)\n"
    "  /regserver           install its D-Bus service file; /unregserver removes it\n"
    "  --help               show this text\n"
    "\n"
    "Exit status: 0 ended in order, or the service file written or removed; 1 it cannot serve (no\n"
    "session bus, the bus name is taken, the client has no owner; the reason is on standard error);\n"
    "2 a usage error.\n";
}

namespace ServerProgram {
// Goes through the arguments once and returns at the first action word or fault, so arguments
// after /regserver are not checked. Serve is set only at the very end; every refusal leaves the
// action at its default, Usage.
Options parse(const QStringList &arguments)
{
    Options o;
    for (int i = 1; i < arguments.size(); ++i) {
        const QString a = arguments.at(i);
        // Lower-cases and strips one prefix, so "--regserver", "-regserver" and "/REGSERVER" all
        // become "regserver". The longer "--" stands first in the pattern, otherwise only one dash
        // would go.
        const QString bare = a.toLower().remove(QRegularExpression(QStringLiteral("^(--|-|/)")));
        if (bare == QLatin1String("regserver") || bare == QLatin1String("unregserver")) {
            o.action = bare == QLatin1String("regserver") ? Options::Register : Options::Unregister;
            return o;
        }
        if (a == QLatin1String("--help") || a == QLatin1String("-h")) {
            o.action = Options::Help;
            return o;
        }
        if (bare == QLatin1String("name") || bare == QLatin1String("client")) {
            if (i + 1 >= arguments.size() || arguments.at(i + 1).isEmpty()) {
                o.fault = QStringLiteral("%1 needs a bus name after it").arg(a);
                return o;
            }
            (bare == QLatin1String("name") ? o.busName : o.client) = arguments.at(++i);
            continue;
        }
        o.fault = a.startsWith(QLatin1Char('-')) || a.startsWith(QLatin1Char('/'))
                      ? QStringLiteral("unknown option %1").arg(a)
                      : QStringLiteral("unexpected argument %1").arg(a);
        return o;
    }
    if (o.busName.isEmpty()) {
        // With no arguments at all the fault stays empty, and run supplies the text itself.
        o.fault = arguments.size() > 1 ? QStringLiteral("--name <bus name> is needed") : QString();
        return o;
    }
    // An empty client is allowed and means that the first caller becomes the client.
    for (const QString &name : {o.busName, o.client})
        if (!name.isEmpty() && !BusNames::isValid(name)) {
            o.fault = BusNames::invalidName(name);
            return o;
        }
    o.action = Options::Serve;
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
    case Options::Help:
        return ProgramArguments::showHelp(kUsage);
    case Options::Usage:
        return ProgramArguments::usageError(QCoreApplication::applicationName(),
                                            o.fault.isEmpty() ? QStringLiteral("--name <bus name> is needed") : o.fault, kUsage);
    case Options::Serve:
        break;
    }

    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        std::fprintf(stderr, "%s: %s\n", qPrintable(QCoreApplication::applicationName()), qPrintable(BusNames::noSessionBus(bus)));
        return 1;
    }
    // The client is followed by its unique name: a well-known name stands for its owner at start.
    QString client = o.client;
    // A name beginning with a colon is already a unique name and is used as it stands. A failed
    // look-up ends the process before the bus name is taken.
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
        std::fprintf(stderr, "cannot take the bus name %s: %s\n", qPrintable(o.busName), qPrintable(BusNames::whyNotTaken(bus, o.busName)));
        return 1;
    }

    int exitCode = 0;
    {
        // The order of these three matters: the object keeps a reference to the form and the front
        // is built on the object, so destruction in reverse order never leaves one using a dead
        // neighbour.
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
            // This return skips the release at the end of the function, so the name is given back
            // here.
            bus.unregisterService(o.busName);
            return 1;
        }
        // Exits with 0, so each way of ending through it counts as an orderly end.
        auto quit = [] { QCoreApplication::exit(0); };
        front.onRelease = quit;
        form.HaltServer = quit;
        // SIGTERM, SIGINT: the task under way ends, then the station's link is closed while the
        // client still hears it, and the loop ends.
        StopSignal::onRequest(&front, [&] {
            // The first function counts queued sends as well as running ones as work still to be
            // done; the second disconnects and then ends the loop.
            ServerStop::request({[] { return TSendThread::RunningCount() > 0 || TSendThread::QueuedCount() > 0; },
                                 [&] {
                                     form.DisconnectModule();
                                     quit();
                                 }});
        });

        // The client leaving the bus releases its object.
        QDBusServiceWatcher watcher;
        watcher.setConnection(bus);
        watcher.setWatchMode(QDBusServiceWatcher::WatchForUnregistration);
        QObject::connect(&watcher, &QDBusServiceWatcher::serviceUnregistered, &front, [&](const QString &name) {
            // Compared at the time of the signal, because the client may have been settled only
            // after the watcher was made.
            if (name == object.Client()) {
                front.ClientGone();
                quit();
            }
        });
        // The client may become known only when the first caller is accepted, which raises no
        // signal, so a timer looks for it every 200 ms and adds the watch once.
        QTimer clientWatch;
        clientWatch.setInterval(200);
        QObject::connect(&clientWatch, &QTimer::timeout, &front, [&] {
            if (object.Client().isEmpty())
                return;
            if (!watcher.watchedServices().contains(object.Client())) {
                watcher.addWatchedService(object.Client());
                // Asked after the watch is added: a client that left before that would never cause
                // a signal, and the server would stay on without one.
                if (!bus.interface()->isServiceRegistered(object.Client()))
                    quit();
            }
        });
        clientWatch.start();
        // A server nobody calls does not linger.
        QTimer::singleShot(60000, &front, [&] {
            // Checked once, after 60 seconds. A client named on the command line that is still on
            // the bus keeps the server running even if it has not called yet.
            if (object.Client().isEmpty() || !bus.interface()->isServiceRegistered(object.Client()))
                quit();
        });

        exitCode = QCoreApplication::exec();
        // This is the second call when the watcher has already reported the client gone, so
        // ClientGone must tolerate being called twice.
        front.ClientGone();
        // The send threads were given a pointer to the module, so they must finish before it is
        // destroyed on the next line.
        TSendThread::FinishAll();
        form.Manager->DestroyComModule();
        bus.unregisterObject(QString::fromLatin1(TrellonServerExBus::ObjectPath));
    }
    // Given up last, after the form, object and front are gone, so that another server cannot take
    // the name while this one is still closing its link.
    bus.unregisterService(o.busName);
    return exitCode;
}
}
