// ombrix_replay --site ID [--type T] [--mode M] FILE...
// Stores recorded console replies in the database of the base folder, one line per reply on
// standard output; refusals and errors go to standard error.
#include "ReplayArguments.h"
#include "ReplayRunner.h"
#include "modModelessMsgBox.h"
#include <QCoreApplication>
#include <cstdio>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QTextStream out(stdout), err(stderr);
    const QString program = QStringLiteral("ombrix_replay: ");
    ReplayArguments arguments = ReplayArguments::parse(app.arguments());
    if (arguments.outcome == ReplayArguments::Outcome::Help) {
        out << arguments.helpText;
        return 0;
    }
    if (arguments.outcome == ReplayArguments::Outcome::Refused) {
        err << program << arguments.problem << Qt::endl;
        return 2;
    }
    // Reports of failed statements go to standard error.
    modModelessMsgBox::setHandler([&](const QString &prompt, int style, const QString &) {
        err << prompt << Qt::endl;
        return modModelessMsgBox::defaultResult(style);
    });

    ReplayRunner runner(arguments.options, out);
    QString error;
    if (!runner.prepare(&error)) {
        err << error << Qt::endl;
        return 2;
    }
    bool all = true;
    for (ReplayInput &input : arguments.inputs) {
        switch (runner.replayFile(input, &error)) {
        case ReplayRunner::FileResult::Accepted: break;
        case ReplayRunner::FileResult::Rejected: all = false; break;
        case ReplayRunner::FileResult::Refused:
            out.flush();
            err << program << input.path << ": " << error << Qt::endl;
            return 2;
        }
    }
    return all ? 0 : 1;
}
