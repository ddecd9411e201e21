// ombrix_eMS: the e-mail sender. One process serves one client object on the session bus under
// the name its client passes (see SenderProgram.h).
#include "PlatformNotices.h"
#include "EmailProcessorAdapter.h"
#include "MessagePackaging.h"
#include "ProgramArguments.h"
#include "ProgramApplication.h"
#include "SenderProgram.h"
#include "StopSignal.h"

int main(int argc, char **argv)
{
    PlatformNotices::quiet();
    StopSignal::install(); // SIGTERM and SIGINT are kept from here and end the sender in order
    const QStringList arguments = ProgramArguments::of(argc, argv); // before Qt takes its own
    if (!SenderProgram::parse(arguments).serve)
        return SenderProgram::run(arguments); // the usage, before any window platform
    // Its boxes are its own (SenderPrompts); offscreen without a display, and then it says so.
    ProgramApplication app(argc, argv, QStringLiteral("ombrix_eMS"), ProgramApplication::StandardErrorBoxes);
    QApplication::setQuitOnLastWindowClosed(false);
    EmailProcessorRegistry::setFactory(EmailProcessorAdapter::factory());
    modMessagePackager::installPackaging();
    return SenderProgram::run(arguments);
}
