#include "SiteManagerProgram.h"
#include "SiteManagerAssembly.h"
#include "Paths.h"
#include "SiteManagerController.h"
#include "StringTable.h"
#include "frmSiteSelection.h"
#include "ModelessMsgBoxWindow.h"
#include "modModelessMsgBox.h"
#include <QApplication>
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

    SiteManagerAssembly parts;
    frmSiteSelection &window = parts.window;
    SiteManagerController &controller = *parts.controller;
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
