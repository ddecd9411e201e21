/*
 * Turns the command line into options, then serves one sender object on the session bus until its
 * client is done with it. parse() only judges the arguments; run() resolves the client, creates
 * the object, puts a D-Bus front before it and enters the event loop. The client's release, its
 * leaving the bus and a stop signal all end in the same stop step, which polls until the work
 * under way is settled and then leaves the loop. The front refers to the object, so it is
 * destroyed first.
 */
#include "SenderProgram.h"
#include "BusNames.h"
#include "ProgramArguments.h"
#include "SenderApiTypes.h"
#include "SenderPrompts.h"
#include "clsSenderApi.h"
#include "clsSenderApiDBus.h"
#include "modMessagePackager.h"
#include "StopSignal.h"
#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusReply>
#include <QDBusServiceWatcher>
#include <QDeadlineTimer>
#include <QTimer>
#include <cstdio>

namespace {
// A message under way when a stop comes gets this long to finish by itself; its result and a
// result a client's lock parked get a little more to be recorded.
constexpr int kStopGraceMs = 1500;
// Added to the grace: the limit falls 1500 + 1000 = 2500 ms after the stop, within the 5000 ms
// that SenderApiClient's destructor waits.
constexpr int kStopRecordMs = 1000;
}

namespace SenderProgram {
namespace {
const char *kUsage =
    "Usage: ombrix_eMS --name <bus name> [--client <bus name>]\n"
    "\n"
    "The e-mail sender of the Ombrix suite, a service on the session bus. The site manager starts its\n"
    "own sender and hands it the alarms to mail; it is not started by hand.\n"
    "\n"
    "  --name <bus name>    the bus name to take and serve under\n"
    "  --client <bus name>  serve that client alone; the sender ends when it leaves the bus\n"
    "  --help               show this text\n"
    "\n"
    "Exit status: 0 ended in order; 1 it cannot serve (no session bus, the bus name is taken, the\n"
    "database cannot be used; the reason is on standard error); 2 a usage error.\n";
}

Options parse(const QStringList &arguments)
{
    Options o;
    // Starts at 1 because entry 0 is the program's name. The first fault ends the loop, so the
    // user is told of the first mistake.
    for (int i = 1; i < arguments.size() && o.fault.isEmpty(); ++i) {
        const QString a = arguments.at(i);
        if (a == QLatin1String("--help") || a == QLatin1String("-h")) {
            o.help = true;
        } else if (a == QLatin1String("--name") || a == QLatin1String("--client")) {
            // An option takes the next argument as its value, whatever it looks like. With "--name
            // a.b --client" the size is 4 and i is 3 at the last option, so i + 1 is past the end
            // and the fault is set.
            if (i + 1 >= arguments.size() || arguments.at(i + 1).isEmpty())
                o.fault = QStringLiteral("%1 needs a bus name after it").arg(a);
            else
                (a == QLatin1String("--name") ? o.busName : o.client) = arguments.at(++i);
        } else {
            o.fault = a.startsWith(QLatin1Char('-')) ? QStringLiteral("unknown option %1").arg(a)
                                                     : QStringLiteral("unexpected argument %1").arg(a);
        }
    }
    if (o.fault.isEmpty() && !o.help && o.busName.isEmpty())
        o.fault = QStringLiteral("--name <bus name> is needed");
    // The client may be left out, so an empty name passes here; a missing bus name already has its
    // fault from the check above.
    for (const QString &name : {o.busName, o.client})
        if (o.fault.isEmpty() && !name.isEmpty() && !BusNames::isValid(name))
            o.fault = BusNames::invalidName(name);
    o.serve = o.fault.isEmpty() && !o.help;
    return o;
}

int run(const QStringList &arguments)
{
    const Options o = parse(arguments);
    // Help is tested before the fault: "--help --bad" shows the usage, while "--bad --help" is a
    // usage error because parsing stopped before it saw the help option.
    if (o.help)
        return ProgramArguments::showHelp(kUsage);
    if (!o.serve)
        return ProgramArguments::usageError(QStringLiteral("ombrix_eMS"), o.fault, kUsage);
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        std::fprintf(stderr, "%s: %s\n", qPrintable(QCoreApplication::applicationName()), qPrintable(BusNames::noSessionBus(bus)));
        return 1;
    }
    QString client = o.client;
    // Calls arrive with the sender's unique name (":1.42"), and AcceptCaller compares just that. A
    // well-known name is therefore replaced by its owner's unique name now; without an owner there
    // is nobody to serve.
    if (!client.isEmpty() && !client.startsWith(QLatin1Char(':'))) {
        const QDBusReply<QString> owner = bus.interface()->serviceOwner(client);
        if (!owner.isValid()) {
            std::fprintf(stderr, "the client's bus name %s has no owner\n", qPrintable(client));
            return 1;
        }
        client = owner.value();
    }

    // Installed before Main and Create, so that a message box raised by either already goes
    // through the handler that does not wait.
    SenderPrompts::install();
    modMessagePackager::Main();
    QString error;
    std::unique_ptr<clsSenderApi> object = clsSenderApi::Create(&error);
    if (!object) {
        std::fprintf(stderr, "cannot create the sender object: %s\n", qPrintable(error));
        modMessagePackager::mPackager_unloadAllForms();
        return 1;
    }
    // Without this the client stays empty and the first caller becomes the client.
    if (!client.isEmpty())
        object->SetClient(client);

    int exitCode = 0;
    {
        clsSenderApiDBus front(*object);
        // The object is registered before the bus name is taken, so a client that sees the name
        // appear finds the object there. ExportAdaptors is what makes the properties adaptor of
        // the front reachable.
        if (!bus.registerObject(QString::fromLatin1(SenderApiBus::ObjectPath), &front,
                                QDBusConnection::ExportAllSlots | QDBusConnection::ExportAllProperties
                                    | QDBusConnection::ExportAdaptors)) {
            std::fprintf(stderr, "cannot register the object: %s\n", qPrintable(bus.lastError().message()));
            return 1;
        }
        if (!bus.registerService(o.busName)) {
            std::fprintf(stderr, "cannot take the bus name %s: %s\n", qPrintable(o.busName),
                         qPrintable(BusNames::whyNotTaken(bus, o.busName)));
            bus.unregisterObject(QString::fromLatin1(SenderApiBus::ObjectPath));
            return 1;
        }
        auto quit = [] { QCoreApplication::exit(0); };
        // SIGTERM, SIGINT, the client's release or its leaving: nothing new starts, the message
        // under way is finished or ended, its result recorded; then the object is released.
        QTimer stopWatch;
        stopWatch.setInterval(20);
        QDeadlineTimer grace, limit;
        // While a message is being sent and the grace lasts, a tick does nothing. After that each
        // tick calls mPackager_FinishStop until it reports true or the limit expires. A message
        // done after 300 ms moves on at the next tick; one that hangs is left to FinishStop from
        // 1500 ms on, and the loop is left at 2500 ms at the latest tick.
        QObject::connect(&stopWatch, &QTimer::timeout, &front, [&] {
            IEmailProcessor *p = modMessagePackager::emailProcessor();
            if (p && p->IsSending() && !grace.hasExpired())
                return;
            if (modMessagePackager::mPackager_FinishStop() || limit.hasExpired()) {
                stopWatch.stop();
                quit();
            }
        });
        auto stop = [&] {
            // Several stop requests can come together, such as a release followed by the client
            // leaving the bus. A later one must not set the deadlines anew.
            if (stopWatch.isActive())
                return;
            modMessagePackager::mPackager_Stop();
            grace.setRemainingTime(kStopGraceMs);
            limit.setRemainingTime(kStopGraceMs + kStopRecordMs);
            stopWatch.start();
        };
        front.onRelease = stop;

        // The client leaving the bus releases its object.
        QDBusServiceWatcher watcher;
        watcher.setConnection(bus);
        watcher.setWatchMode(QDBusServiceWatcher::WatchForUnregistration);
        QObject::connect(&watcher, &QDBusServiceWatcher::serviceUnregistered, &front, [&](const QString &name) {
            if (name == object->Client()) {
                // The client's lock is freed before the stop begins, so that a result parked
                // behind it can still be recorded.
                object->ClientGone();
                stop();
            }
        });
        StopSignal::onRequest(&front, stop);
        // The client may become known only with its first call, so this timer looks for a client
        // that is not yet watched.
        QTimer clientWatch;
        clientWatch.setInterval(200);
        QObject::connect(&clientWatch, &QTimer::timeout, &front, [&] {
            if (object->Client().isEmpty() || watcher.watchedServices().contains(object->Client()))
                return;
            // The watch is added first and the name checked afterwards. In the other order a
            // client leaving between the two steps would go unnoticed.
            watcher.addWatchedService(object->Client());
            if (!bus.interface()->isServiceRegistered(object->Client())) {
                object->ClientGone();
                stop();
            }
        });
        clientWatch.start();
        // A sender nobody calls does not linger.
        QTimer::singleShot(60000, &front, [&] {
            // The client is set by the option or by the first call, so it is empty here only when
            // neither has happened in the first 60 seconds.
            if (object->Client().isEmpty())
                quit();
        });

        exitCode = QCoreApplication::exec();
        // The name goes first, so no new caller finds the sender by it while the object is being
        // withdrawn.
        bus.unregisterService(o.busName);
        bus.unregisterObject(QString::fromLatin1(SenderApiBus::ObjectPath));
    }
    // Releasing the object unloads the windows; with none left the process ends.
    object.reset();
    return exitCode;
}
}
