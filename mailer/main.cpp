// ombrix_eMS: the e-mail sender. One process serves one client object on the session bus under
// the name its client passes (see SenderProgram.h).
#include "PlatformNotices.h"
#include "EmailProcessorAdapter.h"
#include "MessagePackaging.h"
#include "ProgramArguments.h"
#include "SenderProgram.h"
#include "StopSignal.h"
#include <QApplication>

int main(int argc, char **argv)
{
    PlatformNotices::quiet();
    StopSignal::install(); // SIGTERM and SIGINT are kept from here and end the sender in order
    const QStringList arguments = ProgramArguments::of(argc, argv); // before Qt takes its own
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("ombrix_eMS"));
    QApplication::setQuitOnLastWindowClosed(false);
    EmailProcessorRegistry::setFactory(EmailProcessorAdapter::factory());
    modMessagePackager::installPackaging();
    return SenderProgram::run(arguments);
}
