#include "SiteManagerProgram.h"
#include "SiteManagerPropertiesOpener.h"
#include "DialInService.h"
#include "EmailForwarding.h"
#include "MarkerWindows.h"
#include "TreeMarkers.h"
#include "Paths.h"
#include "SiteManagerController.h"
#include "SiteManagerWindows.h"
#include "SiteTreeCommands.h"
#include "StringTable.h"
#include "VornAlarmService.h"
#include "VornListener.h"
#include "VornServlets.h"
#include "WebEngineSandbox.h"
#include "frmDialIn.h"
#include "frmPollingQueue.h"
#include "frmSiteSelection.h"
#include "ModelessMsgBoxWindow.h"
#include "modModelessMsgBox.h"
#include <QApplication>
#include <QMenu>
#include <QPushButton>
#include <QDir>
#include <QLockFile>
#include <QSocketNotifier>
#include <csignal>
#include <cstdio>
#include <sys/socket.h>
#include <unistd.h>

namespace {
int g_signalPipe[2] = {-1, -1};

void onSignal(int)
{
    const char c = 1;
    [[maybe_unused]] const auto n = ::write(g_signalPipe[1], &c, 1);
}

void say(const char *text)
{
    std::printf("ombrix_s: %s\n", text);
    std::fflush(stdout);
}
}

namespace SiteManagerProgram {
int run(int argc, char **argv)
{
    WebEngineSandbox::configure(); // before the web engine can start
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("ombrix_s"));
    QApplication::setQuitOnLastWindowClosed(false);
    modModelessMsgBox::InstallWindow();
    if (QGuiApplication::platformName() == QLatin1String("offscreen")) {
        modModelessMsgBox::setHandler([](const QString &prompt, int style, const QString &title) {
            std::fprintf(stderr, "ombrix_s: %s%s%s\n", qPrintable(title), title.isEmpty() ? "" : ": ", qPrintable(prompt));
            return modModelessMsgBox::defaultResult(style);
        });
    }

    // One instance per base folder.
    QLockFile lock(QDir(Paths::baseFolder()).filePath(QStringLiteral("ombrix_s.lock")));
    lock.setStaleLockTime(0);
    if (!lock.tryLock(0)) {
        modModelessMsgBox::ModelessMsgBox(StringTable::text(4764), 0, StringTable::text(1006));
        return 1;
    }

    VornListener wskVorn;
    frmSiteSelection window;
    AlarmForwarding forwarding; // the e-mail sender object goes with it, at the end
    std::unique_ptr<DialInService> dialIn;
    SiteManagerSeams seams;
    forwarding.installSeams(seams);
    DialInService::fillSeams(seams, [&dialIn] { return dialIn.get(); });
    std::unique_ptr<VornServlets> servlets;
    std::unique_ptr<VornAlarmService> alarmListener;
    VornAlarmService::fillSeams(seams, [&alarmListener] { return alarmListener.get(); });
    std::unique_ptr<TreeMarkers> markers;
    seams.CheckForAlarmsAndWarnings = [&markers] {
        if (markers)
            markers->CheckForAlarmsAndWarnings();
    };
    std::unique_ptr<SiteTreeCommands> commands;
    seams.EnableButtonsForRoot = [&commands] {
        if (commands)
            commands->EnableButtonsForRoot();
    };
    SiteManagerController controller(window, wskVorn, std::move(seams));
    forwarding.attach(controller.state);
    dialIn = std::make_unique<DialInService>(controller.state, [&controller] { return &controller.seams(); });
    servlets = std::make_unique<VornServlets>(controller.state);
    alarmListener = std::make_unique<VornAlarmService>(*dialIn, controller.state, *servlets, [&controller] {
        SiteManagerSeams::run(controller.seams().CheckForAlarmsAndWarnings);
    });
    window.setController(&controller);
    // The tree's work and the main window's commands; the other areas' windows through one opener.
    MainWindowOpeners openers(window, [&dialIn](bool tcpToo) {
        if (dialIn)
            dialIn->RestartPaths(tcpToo);
    });
    markers = MarkerWindows::install(window, controller, openers);
    SiteManagerPropertiesOpener propertiesOpener(controller.state, &window);
    openers.setPropertiesOpener(&propertiesOpener);
    commands = std::make_unique<SiteTreeCommands>(window, controller, openers, SiteTreeCommands::Services{servlets.get()});
    frmPollingQueue queueWindow(controller);
    queueWindow.showCommWindow = [&window] {
        window.show();
        window.raise();
    };
    QObject::connect(window.cmdViewQueue, &QPushButton::clicked, &window, [&window, &queueWindow] {
        queueWindow.move(window.pos());
        window.hide();
        queueWindow.show();
    });
    controller.endProcess = [](int code) { QCoreApplication::exit(code); };
    QObject::connect(&controller, &SiteManagerController::lifeState, [](const QString &s) {
        if (s == QLatin1String("waiting"))
            say("waiting for the web application");
        else if (s == QLatin1String("running"))
            say("running");
        else
            say("closing");
    });

    // A signal closes the window without the question: nobody may be there to answer it.
    if (::socketpair(AF_UNIX, SOCK_STREAM, 0, g_signalPipe) == 0) {
        auto *notifier = new QSocketNotifier(g_signalPipe[0], QSocketNotifier::Read, &app);
        QObject::connect(notifier, &QSocketNotifier::activated, &window, [&window, notifier] {
            char c;
            [[maybe_unused]] const auto n = ::read(g_signalPipe[0], &c, 1);
            notifier->setEnabled(false);
            window.unloadWindow();
        });
        std::signal(SIGINT, onSignal);
        std::signal(SIGTERM, onSignal);
    }

    if (!window.Load())
        return 0;
    return app.exec();
}
}
