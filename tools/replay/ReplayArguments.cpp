/*
 * Turns the command line of the replay tool into checked options and a list of input files, or
 * into one line saying what is wrong. The result starts out as refused, and parse() returns at the
 * first check that fails; the outcome changes only when help is asked for or every check has
 * passed. Files are checked last, because a pipe or device is already read at that point. Bytes
 * read early travel with their ReplayInput, so the runner does not read them again.
 */
#include "ReplayArguments.h"
#include "SiteSetupRecord.h"
#include <QCommandLineParser>
#include <QFileInfo>
#include <limits>

namespace {
QString quoted(const QString &s) { return QLatin1Char('"') + s + QLatin1Char('"'); }

// The console type codes the suite names, as "Z 0 1 ...".
QString knownTypes()
{
    QStringList codes;
    // Tries each printable ASCII character except the space against the same lookup that parse()
    // uses, so the list in the message cannot differ from what is accepted.
    for (char c = '!'; c <= '~'; ++c)
        if (!EquipmentTypeName(QString(QLatin1Char(c))).isEmpty())
            codes << QString(QLatin1Char(c));
    return codes.join(QLatin1Char(' '));
}

// A regular file is checked by its size now and read when its turn comes; anything else (a pipe,
// a device) is read now, at most one byte past the limit.
std::optional<QString> checkFile(ReplayInput &input)
{
    const QFileInfo info(input.path);
    if (info.isFile()) {
        if (!info.isReadable())
            return QStringLiteral("the file cannot be read");
        // Exactly 64 MiB still passes. A file that grows after this check is caught by load(),
        // which applies the limit again.
        if (info.size() > ReplayInput::kMaxBytes)
            return QStringLiteral("the file is larger than %1 MiB").arg(ReplayInput::kMaxBytes >> 20);
        return std::nullopt;
    }
    QString problem;
    if (!input.load(&problem))
        return problem;
    return std::nullopt;
}
}

ReplayArguments ReplayArguments::parse(const QStringList &arguments)
{
    ReplayArguments a;
    QCommandLineParser cli;
    cli.setApplicationDescription(QStringLiteral("Stores recorded console replies as a collection would."));
    const QCommandLineOption help = cli.addHelpOption();
    cli.addOption({QStringLiteral("site"), QStringLiteral("The site the replies belong to (1 to 2147483647)."), QStringLiteral("ID")});
    cli.addOption({QStringLiteral("type"), QStringLiteral("Console type of a site that is added (default 3)."),
                   QStringLiteral("T"), QStringLiteral("3")});
    cli.addOption({QStringLiteral("mode"), QStringLiteral("Storage mode 0-3 (default 3: rows and capture files)."),
                   QStringLiteral("M"), QStringLiteral("3")});
    cli.addPositionalArgument(QStringLiteral("FILE"),
                              QStringLiteral("Files of raw console replies (%1 MiB at most each).").arg(ReplayInput::kMaxBytes >> 20),
                              QStringLiteral("FILE..."));
    const QString seeHelp = QStringLiteral(" (see --help)");
    // parse() reports errors and leaves the help option to the code below, where process() would
    // end the program itself.
    if (!cli.parse(arguments)) {
        a.problem = cli.errorText() + seeHelp;
        return a;
    }
    if (cli.isSet(help)) {
        a.outcome = Outcome::Help;
        a.helpText = cli.helpText();
        return a;
    }
    if (!cli.isSet(QStringLiteral("site"))) {
        a.problem = QStringLiteral("--site ID is required") + seeHelp;
        return a;
    }
    bool ok = false;
    const QString site = cli.value(QStringLiteral("site"));
    const qint64 siteId = site.toLongLong(&ok);
    // Read as 64 bits so that 2147483648 is refused by its range; after this test the narrowing to
    // qint32 further down loses nothing.
    if (!ok || siteId < 1 || siteId > std::numeric_limits<qint32>::max()) {
        // The typed text is inserted last, so a "%1" inside it is not taken for a place marker.
        a.problem = QStringLiteral("the site id must be a number from 1 to %1, not %2")
                        .arg(std::numeric_limits<qint32>::max()).arg(quoted(site));
        return a;
    }
    const QString mode = cli.value(QStringLiteral("mode"));
    const int storageMode = mode.toInt(&ok);
    if (!ok || storageMode < 0 || storageMode > 3) {
        a.problem = QStringLiteral("the storage mode must be 0, 1, 2 or 3, not %1").arg(quoted(mode));
        return a;
    }
    const QString type = cli.value(QStringLiteral("type"));
    if (EquipmentTypeName(type).isEmpty()) {
        // Both texts go in with one call, which leaves a "%2" in the typed type as it is.
        a.problem = QStringLiteral("unknown console type %1 (known: %2)").arg(quoted(type), knownTypes());
        return a;
    }
    if (cli.positionalArguments().isEmpty()) {
        a.problem = QStringLiteral("no file of replies given") + seeHelp;
        return a;
    }
    for (const QString &path : cli.positionalArguments()) {
        ReplayInput input{path};
        // One unusable file refuses the whole run, before any reply of the files ahead of it is
        // stored.
        if (const std::optional<QString> problem = checkFile(input)) {
            a.problem = path + QStringLiteral(": ") + *problem;
            return a;
        }
        a.inputs.append(std::move(input));
    }
    a.options.siteId = qint32(siteId);
    a.options.storageMode = qint16(storageMode);
    a.options.consoleType = type;
    a.outcome = Outcome::Run;
    return a;
}
