/*
 * Filters and checks a command line as plain string lists, without needing an application object.
 * The usual path is of(), its first entry dropped, then withoutQtOptions(), then the help and
 * refusal checks. The int results are exit statuses, with -1 from noArgumentsDoor() meaning go on.
 */
#include "ProgramArguments.h"
#include <cstdio>

namespace {
// Qt's window options with a value, and those without (either with one or two dashes).
const QStringList kWithValue = {QStringLiteral("platform"), QStringLiteral("platformpluginpath"),
                                QStringLiteral("platformtheme"), QStringLiteral("plugin"), QStringLiteral("style"),
                                QStringLiteral("stylesheet"), QStringLiteral("qwindowgeometry"),
                                QStringLiteral("qwindowicon"), QStringLiteral("qwindowtitle"), QStringLiteral("session"),
                                QStringLiteral("display"), QStringLiteral("geometry")};
const QStringList kFlags = {QStringLiteral("reverse"), QStringLiteral("widgetcount")};

// An argument without a leading dash gives an empty name, which neither option list holds, so it
// is kept as the program's own.
QString bare(const QString &arg)
{
    if (arg.startsWith(QLatin1String("--")))
        return arg.mid(2);
    return arg.startsWith(QLatin1Char('-')) ? arg.mid(1) : QString();
}
}

namespace ProgramArguments {
QStringList of(int argc, char **argv)
{
    QStringList out;
    for (int i = 0; i < argc && argv[i]; ++i)
        out << QString::fromLocal8Bit(argv[i]);
    return out;
}

QStringList withoutQtOptions(const QStringList &args)
{
    QStringList out;
    for (int i = 0; i < args.size(); ++i) {
        const QString name = bare(args[i]).section(QLatin1Char('='), 0, 0);
        if (kFlags.contains(name))
            continue;
        if (kWithValue.contains(name)) {
            // "-platform xcb" takes the following argument with it, while "-platform=xcb" carries
            // its value and skips only itself.
            if (!args[i].contains(QLatin1Char('=')))
                ++i;
            continue;
        }
        out << args[i];
    }
    return out;
}

bool asksHelp(const QStringList &args)
{
    return args.contains(QLatin1String("--help")) || args.contains(QLatin1String("-h"));
}

QString unknownOption(const QStringList &args, const QStringList &known)
{
    for (const QString &a : args) {
        // A dash before a digit is no option, so "-5" passes here and siteIdRefusal() reports it
        // as a bad site id.
        const bool option = a.startsWith(QLatin1String("--")) || (a.size() > 1 && a[0] == QLatin1Char('-') && a[1].isLetter());
        // Only the part before "=" is compared: "--port=3" matches a known "--port", but an
        // unknown one is returned whole.
        if (option && !known.contains(a.section(QLatin1Char('='), 0, 0)))
            return a;
    }
    return QString();
}

QString siteIdRefusal(const QStringList &args, qint64 id)
{
    if (const QString bad = unknownOption(args); !bad.isEmpty())
        return QStringLiteral("unknown option %1").arg(bad);
    if (id > 0)
        return QString();
    return args.isEmpty() ? QStringLiteral("no site id given")
                          : QStringLiteral("%1 is not a site id (a number of 1 or more)").arg(args.join(QLatin1Char(' ')));
}

int showHelp(const char *usage)
{
    std::fputs(usage, stdout);
    std::fflush(stdout);
    return 0;
}

int usageError(const QString &program, const QString &reason, const char *usage)
{
    const QString first = QString::fromUtf8(usage).section(QLatin1Char('\n'), 0, 0);
    std::fprintf(stderr, "%s: %s\n%s\n(%s --help says more)\n", qPrintable(program), qPrintable(reason),
                 qPrintable(first), qPrintable(program));
    std::fflush(stderr);
    return 2;
}

int refuseAny(const QString &program, const QStringList &args, const char *usage)
{
    if (args.isEmpty())
        return 0;
    const QString bad = unknownOption(args);
    return usageError(program,
                      bad.isEmpty() ? QStringLiteral("it takes no argument (%1)").arg(args.first())
                                    : QStringLiteral("unknown option %1").arg(bad),
                      usage);
}

int noArgumentsDoor(const QString &program, int argc, char **argv, const char *usage)
{
    const QStringList arguments = withoutQtOptions(of(argc, argv).mid(1));
    // Help is looked for first, since refuseAny() knows no options and would refuse "--help" as
    // unknown.
    if (asksHelp(arguments))
        return showHelp(usage);
    if (const int refused = refuseAny(program, arguments, usage))
        return refused;
    return -1;
}
}
