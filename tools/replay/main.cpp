// ombrix_replay --site ID [--type T] [--mode M] FILE...
// Stores recorded console replies in the database of the base folder, one line per reply.
#include "ReplayRunner.h"
#include "modModelessMsgBox.h"
#include <QCommandLineParser>
#include <QCoreApplication>
#include <cstdio>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCommandLineParser cli;
    cli.setApplicationDescription(QStringLiteral("Stores recorded console replies as a collection would."));
    cli.addHelpOption();
    cli.addOption({QStringLiteral("site"), QStringLiteral("The site the replies belong to."), QStringLiteral("ID")});
    cli.addOption({QStringLiteral("type"), QStringLiteral("Console type of a site that is added (default 3)."),
                   QStringLiteral("T"), QStringLiteral("3")});
    cli.addOption({QStringLiteral("mode"), QStringLiteral("Storage mode 0-3 (default 3: rows and capture files)."),
                   QStringLiteral("M"), QStringLiteral("3")});
    cli.addPositionalArgument(QStringLiteral("FILE"), QStringLiteral("Files of raw console replies."), QStringLiteral("FILE..."));
    cli.process(app);

    QTextStream err(stderr);
    bool siteOk = false, modeOk = false;
    ReplayRunner::Options options;
    options.siteId = cli.value(QStringLiteral("site")).toInt(&siteOk);
    options.storageMode = qint16(cli.value(QStringLiteral("mode")).toInt(&modeOk));
    options.consoleType = cli.value(QStringLiteral("type"));
    if (!cli.isSet(QStringLiteral("site")) || !siteOk || !modeOk || options.storageMode < 0 || options.storageMode > 3
        || options.consoleType.size() != 1 || cli.positionalArguments().isEmpty()) {
        err << cli.helpText();
        return 2;
    }
    // Reports of failed statements go to standard error.
    modModelessMsgBox::setHandler([&](const QString &prompt, int style, const QString &) {
        err << prompt << Qt::endl;
        return modModelessMsgBox::defaultResult(style);
    });

    QTextStream out(stdout);
    ReplayRunner runner(options, out);
    QString error;
    if (!runner.prepare(&error)) {
        err << error << Qt::endl;
        return 2;
    }
    bool all = true;
    for (const QString &file : cli.positionalArguments())
        all = runner.replayFile(file) && all;
    return all ? 0 : 1;
}
