/*
 * Turns the text of a report template into a ReportLayout and refuses text it does not understand.
 * load reads the file and hands its text to parse, which goes line by line and checks each table
 * and column name before storing it, because ReportPages later joins these names into its SQL,
 * where names cannot be bound as parameters. Reading stops at the first bad line, and `out` may
 * then be partly filled.
 */
#include "ReportLayout.h"
#include <QFile>
#include <QRegularExpression>

namespace {
// Names go into SQL between brackets: letters, digits, blanks and a few marks only.
bool isName(const QString &name)
{
    static const QRegularExpression ok(QStringLiteral(R"(^[A-Za-z0-9 _&%/.#-]+$)"));
    return ok.match(name).hasMatch();
}

// Accepts a comma list of bracketed columns, each with an optional r. before it and ASC or DESC
// after it, such as r.[Tank ID], r.[Date & time] DESC. A bare column name or an expression does
// not fit and is refused.
bool isOrder(const QString &order)
{
    static const QRegularExpression ok(QStringLiteral(R"(^((r\.)?\[[A-Za-z0-9 _&%/.#-]+\]( (ASC|DESC))?)(, ?(r\.)?\[[A-Za-z0-9 _&%/.#-]+\]( (ASC|DESC))?)*$)"),
                                       QRegularExpression::CaseInsensitiveOption);
    return ok.match(order).hasMatch();
}
}

bool ReportLayout::parse(const QString &text, ReportLayout &out, QString *error)
{
    out = ReportLayout();
    int number = 0;
    auto fail = [&](const QString &why) {
        if (error)
            *error = QStringLiteral("line %1: %2").arg(number).arg(why);
        return false;
    };
    for (const QString &raw : text.split(QLatin1Char('\n'))) {
        ++number;
        const QString line = raw.trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        const QString word = line.section(QLatin1Char(' '), 0, 0);
        const QString value = line.section(QLatin1Char(' '), 1).trimmed();
        QStringList parts = value.split(QLatin1Char('|'));
        for (QString &p : parts)
            p = p.trimmed();
        // Compared as a whole line because the word takes no value; "form x" ends in the last
        // branch.
        if (line == QLatin1String("form")) {
            out.form = true;
        } else if (word == QLatin1String("report")) {
            bool ok = false;
            out.reportId = value.toInt(&ok);
            if (!ok)
                return fail(QStringLiteral("the report id is no number"));
        } else if (word == QLatin1String("table") && isName(value)) {
            out.table = value;
        } else if (word == QLatin1String("site") && isName(value)) {
            out.siteColumn = value;
        } else if (word == QLatin1String("order") && isOrder(value)) {
            out.order = value;
        } else if (word == QLatin1String("key") && parts.size() == 3 && isName(parts[0].section(QLatin1Char('='), 0, 0))
                   && isName(parts[0].section(QLatin1Char('='), -1)) && isName(parts[1])) {
            // TankID=Tank ID gives keyColumn TankID and setupKeyColumn Tank ID. Without the = both
            // sections return the whole text, so the two names are the same.
            out.keyColumn = parts[0].section(QLatin1Char('='), 0, 0).trimmed();
            out.setupKeyColumn = parts[0].section(QLatin1Char('='), -1).trimmed();
            out.keyTable = parts[1];
            for (const QString &h : parts[2].split(QLatin1Char(','), Qt::SkipEmptyParts)) {
                if (!isName(h.trimmed()))
                    return fail(QStringLiteral("bad heading column"));
                out.keyHeading << h.trimmed();
            }
        } else if (word == QLatin1String("column") && parts.size() == 3 && isName(parts[0])
                   && QStringList{"text", "number", "datetime", "device"}.contains(parts[2])) {
            out.columns << Column{parts[0], parts[1], parts[2]};
        } else {
            // Also reached by a known word whose value fails its check, for example a column line
            // with two parts or an unknown kind.
            return fail(QStringLiteral("not understood: ") + line);
        }
    }
    if (out.table.isEmpty() || out.columns.isEmpty() || (out.keyColumn.isEmpty() && out.siteColumn.isEmpty()))
        return fail(QStringLiteral("a layout needs a table, a key or site column, and columns"));
    return true;
}

bool ReportLayout::load(const QString &file, ReportLayout &out, QString *error)
{
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text)) {
        if (error)
            *error = QStringLiteral("cannot read %1").arg(file);
        return false;
    }
    return parse(QString::fromUtf8(f.readAll()), out, error);
}

bool ReportLayout::hasDevice() const
{
    for (const Column &c : columns)
        if (c.kind == QLatin1String("device"))
            return true;
    return false;
}
