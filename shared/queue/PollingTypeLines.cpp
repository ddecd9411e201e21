#include "DataTypeLookup.h"
#include "PollingTypeModel.h"
#include "PollingTypeStore.h"
#include "StringTable.h"

// The texts of the editor: schedule lines, the default label, data-type entries.
namespace {
QString T(int n) { return StringTable::text(n); }
const QString kDots = QStringLiteral("... ");

int number(const QVariant &v, bool *ok)
{
    return v.toString().trimmed().toInt(ok);
}

// Parts 2 to 7 of a line, shared by stored rows and added values.
QString timingText(int period, int dayOfWeek, bool hasDayOfWeek, int dayOfMonth, bool hasDayOfMonth,
                   const QString &timeOfDay, const QString &minutesPastHour, int storageType, bool hasStorage)
{
    QString line;
    switch (period) {
    case 1: line += T(765); break;
    case 2: line += T(766); break;
    case 3: line += T(767); break;
    case 4: line += kDots + T(768); break;
    case 5: line += kDots + T(769); break;
    case 6: line += kDots + T(770); break;
    case 7: line += kDots + T(771); break;
    default: break;
    }
    if (period == 6 && hasDayOfWeek && dayOfWeek >= 0 && dayOfWeek <= 6)
        line += T(772 + dayOfWeek);
    if (period == 7 && hasDayOfMonth && dayOfMonth == 0 && hasDayOfWeek) {
        if (dayOfWeek >= 0 && dayOfWeek <= 27)
            line += T(779 + dayOfWeek);
        else if (dayOfWeek >= 28 && dayOfWeek <= 34)
            line += kDots + T(744 + dayOfWeek - 28);
    }
    if (period == 7 && hasDayOfMonth && dayOfMonth >= 1 && dayOfMonth <= 31)
        line += T(806 + dayOfMonth);
    if (period >= 5 && period <= 7)
        line += T(838) + timeOfDay;
    else if (period == 4)
        line += T(838) + minutesPastHour + T(842);
    if (hasStorage && storageType >= 0 && storageType <= 2)
        line += kDots + T(839 + storageType);
    return line;
}
}

QString PollingTypeModel::StripSourceSuffix(const QString &text)
{
    const int p = int(text.lastIndexOf(QLatin1Char('-')));
    return p < 0 ? text.trimmed() : text.left(p).trimmed();
}

QString PollingTypeModel::GetNewTypeLabel()
{
    const QStringList taken = PollingTypeStore::DistinctLabels();
    const auto isTaken = [&](const QString &l) {
        return std::any_of(taken.begin(), taken.end(),
                           [&](const QString &t) { return t.compare(l, Qt::CaseInsensitive) == 0; });
    };
    QString label = T(843);
    // Always a free label, whatever order numbered labels sort in.
    for (int n = 1; isTaken(label); ++n)
        label = T(843) + QLatin1Char(' ') + QString::number(n);
    return label;
}

QString PollingTypeModel::ScheduleLineFromRow(const Recordset &row)
{
    const QVariant dataType = row.value(QStringLiteral("Data Type"));
    QString line = m_lookup->GetDataTypeLabel(dataType.isNull() ? QVariant(0) : dataType);
    if (line.isEmpty())
        return QString();
    bool okPeriod = false, okDow = false, okDom = false, okStorage = false;
    const QString storageText = row.text(QStringLiteral("Storage Type")).trimmed();
    const int storageType = storageText.toInt(&okStorage);
    const bool hasStorage = okStorage && storageText.size() == 1;
    const int period = number(row.value(QStringLiteral("Period")), &okPeriod);
    const int dayOfWeek = number(row.value(QStringLiteral("Day-of-Week")), &okDow);
    const int dayOfMonth = number(row.value(QStringLiteral("Day-of-Month")), &okDom);
    line += timingText(okPeriod ? period : 0, dayOfWeek, okDow, dayOfMonth, okDom, row.text(QStringLiteral("Time-of-Day")),
                       row.text(QStringLiteral("Minutes Past Hour")), storageType, hasStorage);
    if (!dataType.isNull()) {
        const int kind = dataType.toString().trimmed().toInt();
        line += QLatin1Char('\t') + (kind >= 13 && kind <= 16 ? sBoxSource : sConsoleSource);
    }
    return line;
}

QString PollingTypeModel::ScheduleLineFromValues(int dataTypeCode, int periodCode, int dayOfWeek, int dayOfMonth,
                                                 int storageType, const QString &timeOfDay,
                                                 const QString &minutesPastHour) const
{
    QString line;
    QString source;
    if (dataTypeCode >= 0 && dataTypeCode <= 12) {
        line = T(BuiltInDataTypeText(dataTypeCode));
        source = sConsoleSource;
    } else if (dataTypeCode >= 14 && dataTypeCode <= 16) {
        line = T(BuiltInDataTypeText(dataTypeCode));
        source = sBoxSource;
    } else if (dataType.index >= 0 && dataType.index < dataType.items.size()) {
        line = dataType.items[dataType.index];
    }
    line += timingText(periodCode, dayOfWeek, true, dayOfMonth, true, timeOfDay, minutesPastHour, storageType, true);
    if (!source.isEmpty())
        line += QLatin1Char('\t') + source;
    return line;
}
