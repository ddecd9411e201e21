/*
 * Takes a command text apart at each "&&", drops the commands whose three-character code is on a
 * fixed list, and joins the rest in their old order. FilterCommandsForSite picks the lists from
 * the console type and the feature flags and chains them, each filter working on the result of the
 * one before. Nothing here keeps state, and running a filter twice gives the same text as running
 * it once.
 */
#include "CommandFilters.h"
#include <QStringList>
#include <initializer_list>

namespace General {
namespace {

// Drops each command whose characters 2 to 4 are one of the codes; joins the rest with "&&".
QString filter(const QString &commands, std::initializer_list<const char *> codes)
{
    if (commands.isEmpty()) return QString();
    const QStringList parts = commands.split(QStringLiteral("&&"));
    QString out;
    bool first = true;
    for (const QString &cmd : parts) {
        // The first character is skipped, so "i39200" and "I39200" both give "392". A command
        // shorter than four characters gives a shorter slice that matches no code and is kept.
        const QStringView slice = QStringView(cmd).mid(1, 3);
        bool drop = false;
        for (const char *code : codes) {
            if (slice == QLatin1String(code)) {
                drop = true;
                break;
            }
        }
        if (drop) continue;
        // `first` is tested rather than an empty `out`, because a kept part may itself be empty:
        // "&&i20100" must keep its leading separator.
        if (!first) out += QStringLiteral("&&");
        out += cmd;
        first = false;
    }
    return out;
}

} // namespace

bool IsAlarmReportCommand(const QString &text)
{
    return text.contains(QLatin1String("i111")) || text.contains(QLatin1String("i101"))
        || text.contains(QLatin1String("i112")) || text.contains(QLatin1String("i113"));
}

bool IsAlarmReportCommand(const QByteArray &text)
{
    return text.contains("i111") || text.contains("i101") || text.contains("i112") || text.contains("i113");
}

QString FilterCommands306(const QString &commands)
{
    return filter(commands, {"306", "307", "315", "316", "721", "722", "729", "72A", "72B", "72C",
                             "B06", "B34", "B35", "B36", "B38", "B39"});
}

QString FilterCommands392(const QString &commands) { return filter(commands, {"392"}); }

QString FilterCommands798(const QString &commands)
{
    return filter(commands, {"798", "799", "51C", "C05", "C07"});
}

QString FilterCommands20B(const QString &commands) { return filter(commands, {"20B"}); }

QString FilterCommands74B(const QString &commands)
{
    return filter(commands, {"74B", "74C", "721", "722", "729", "72A", "B35", "315", "34B", "B38"});
}

QString FilterCommands751(const QString &commands)
{
    return filter(commands, {"751", "752", "757", "760", "7A2", "7A4"});
}

QString FilterCommandsForSite(const QString &commands, const QString &equipmentType, bool hasDpx,
                              bool hasZorv, bool hasQEXD)
{
    if (equipmentType == QLatin1String("2")) return FilterCommands306(commands);
    // Types other than "2", "E" and "4" pass unchanged. Type "4" with only hasZorv false turns
    // "i20100&&i39200&&i74B00" into "i20100".
    if (equipmentType != QLatin1String("E") && equipmentType != QLatin1String("4")) return commands;
    QString out = FilterCommands392(commands);
    if (!hasDpx) out = FilterCommands20B(FilterCommands798(out));
    if (!hasZorv) out = FilterCommands74B(out);
    if (!hasQEXD) out = FilterCommands751(out);
    return out;
}

}
