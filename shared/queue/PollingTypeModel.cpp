#include "PollingTypeModel.h"
#include "CollectionRetries.h"
#include "ErrorReport.h"
#include "PollingTypeStore.h"
#include "StringTable.h"
#include "modModelessMsgBox.h"
#include "ombrixdbCollection.h"

const QString PollingTypeModel::sConsoleSource = QStringLiteral("ATG");
const QString PollingTypeModel::sBoxSource = QStringLiteral("VJB");

namespace {
QString T(int n) { return StringTable::text(n); }
QString twoDigits(int v) { return QStringLiteral("%1").arg(v, 2, 10, QLatin1Char('0')); }
const QString kSeparator = QStringLiteral(" - ");
}

PollingTypeModel::PollingTypeModel(DataTypeLookup *lookup, QObject *parent)
    : QObject(parent)
    , m_lookup(lookup ? lookup : &defaultDataTypeLookup())
{
}

QString PollingTypeModel::hourText() const { return twoDigits(hour); }
QString PollingTypeModel::minuteText() const { return twoDigits(minute); }
QString PollingTypeModel::ampmText() const { return T(ampm == 1 ? 1013 : 1012); }
QString PollingTypeModel::minutesPastText() const { return twoDigits(minutesPast); }
QString PollingTypeModel::retriesText() const { return twoDigits(retries); }

void PollingTypeModel::load(const QString &tag)
{
    PollingTypeStore::DeleteScratchRows(m_scratch);
    m_scratch.clear();
    EditRowIds.clear();
    m_incompleteLoad = false;
    CollectionRetries = 1;

    nCollectionTypeId = tag.trimmed().toInt();
    if (nCollectionTypeId == 1)
        label = GetNewTypeLabel();
    lines.clear();
    selectedLine = -1;
    warning.clear();

    bNewType = nCollectionTypeId == 1;
    if (bNewType) {
        if (const auto id = PollingTypeStore::NewTypeId())
            nCollectionTypeId = *id;
    } else {
        Recordset rs;
        if (!PollingTypeStore::LoadStoredRows(nCollectionTypeId, rs))
            m_incompleteLoad = true; // saving now would lose the stored rows
        for (; rs.isOpen() && !rs.eof(); rs.moveNext()) {
            label = rs.text(QStringLiteral("Label"));
            const QString line = ScheduleLineFromRow(rs);
            CollectionRetries = int(rs.integer(QStringLiteral("Retries")));
            QVariant time = rs.value(QStringLiteral("Time-of-Day"));
            const qint64 id = ombrixdb::AppendCollectionEdit(
                nCollectionTypeId, rs.value(QStringLiteral("Label")), rs.value(QStringLiteral("Storage Type")),
                rs.value(QStringLiteral("Enable")), rs.value(QStringLiteral("Retries")),
                rs.value(QStringLiteral("Data Type")), rs.value(QStringLiteral("Period")), time,
                rs.value(QStringLiteral("Day-of-Week")), rs.value(QStringLiteral("Day-of-Month")),
                rs.value(QStringLiteral("Minutes Past Hour")));
            if (id == -99)
                m_incompleteLoad = true;
            else
                m_scratch.append(id);
            if (!line.isEmpty() && lines.size() < kMaxLines) {
                lines.append(line);
                EditRowIds.append(id);
            }
        }
    }

    storage = List{{T(839), T(840), T(841)}, 0, true};
    m_storageCodes = {0, 1, 2};

    dataType = List{};
    if (bATGDataCollected) {
        const QString console = PollingTypeStore::SiteConsoleType(nCurrentSiteId).toUpper();
        const QList<int> texts = {752, 751, 753, 754, 755, 756, 757, 758, 4743, 759, 760, 5083, 761, 6173};
        for (int text : texts) {
            if (text == 5083 && (console == QLatin1String("E") || console == QLatin1String("4")))
                continue;
            dataType.items << T(text) + kSeparator + sConsoleSource;
        }
    }
    if (bKelmoSite) {
        for (int text : {752, 3705, 6102})
            dataType.items << T(text) + kSeparator + sBoxSource;
    }
    if (!dataType.items.isEmpty())
        clickDataType(0);

    period = List{{T(846), T(847), T(848), T(768), T(769), T(770), T(771)}, 0, true};
    weekday = List{{}, -1, false};
    monthday = List{{T(1014)}, 1, true};
    for (int n = 1015; n <= 1045; ++n)
        monthday.items << T(n);
    clickPeriod(0);
    weekday.items = {T(709)};
    weekday.index = 0;
    clickMonthday(1);

    retries = qBound(0, CollectionRetries, 10);
    bChangesMade = false;
    removeEnabled = true;
    for (const QString &name : PollingTypeStore::CustomCommandNames())
        dataType.items << name;
    hour = 1;
    minute = 0;
    ampm = 0;
    minutesPast = 0;
    emit changed();
}

void PollingTypeModel::unload()
{
    PollingTypeStore::DeleteScratchRows(m_scratch);
    m_scratch.clear();
    EditRowIds.clear();
}

bool PollingTypeModel::queryUnload()
{
    if (!bChangesMade)
        return false;
    if (modModelessMsgBox::ModelessMsgBox(T(849), 36, T(850)) == modModelessMsgBox::vbYes)
        return SaveCollectionType();
    return false;
}

void PollingTypeModel::setLabelText(const QString &text)
{
    label = text;
    bChangesMade = true;
    emit changed();
}

bool PollingTypeModel::labelLostFocus() { return CheckUniqueLabel(); }

PollingTypeModel::Kind PollingTypeModel::kindOfEntry(const QString &entry) const
{
    const bool box = entry.contains(kSeparator + sBoxSource);
    QString name = entry;
    if (box || entry.contains(kSeparator + sConsoleSource))
        name = StripSourceSuffix(entry);
    static const QList<QPair<int, int>> table = {
        {751, 0}, {752, 1}, {753, 2}, {754, 3}, {755, 4}, {756, 5}, {757, 6}, {6173, 23}, {758, 7},
        {759, 8}, {760, 9}, {761, 10}, {4743, 11}, {5083, 12}, {3705, 15}, {6102, 16}};
    for (const auto &[text, code] : table) {
        if (name == T(text))
            return {code == 1 && box ? 14 : code, false};
    }
    return {m_lookup->GetCustomCommandDataType(name), true};
}

void PollingTypeModel::setStorageChoices(const Kind &kind)
{
    const int c = kind.code;
    if (kind.custom) {
        storage.items = {T(840)};
        m_storageCodes = {1};
    } else if (c == 10) {
        warning.clear();
        storage.items = {T(839)};
        m_storageCodes = {0};
    } else if (c == 14 || c == 15 || c == 16) {
        warning = T(6116);
        storage.items = {T(839)};
        m_storageCodes = {0};
    } else if (c == 11) {
        warning.clear();
        storage.items = {T(840)};
        m_storageCodes = {1};
    } else {
        const bool featureDependent = QList<int>{0, 2, 3, 6, 7, 12, 23}.contains(c);
        warning = featureDependent ? T(4835) : QString();
        storage.items = {T(839), T(840), T(841)};
        m_storageCodes = {0, 1, 2};
    }
    storage.index = 0;
}

int PollingTypeModel::storageCode() const
{
    if (storage.index < 0 || storage.index >= m_storageCodes.size())
        return 0;
    return m_storageCodes[storage.index];
}

void PollingTypeModel::clickDataType(int index)
{
    addEnabled = true;
    if (index < 0 || index >= dataType.items.size())
        return;
    dataType.index = index;
    setStorageChoices(kindOfEntry(dataType.items[index]));
    emit changed();
}

void PollingTypeModel::clickStorage(int index)
{
    storage.index = index;
    enableAdd();
}

void PollingTypeModel::periodRules()
{
    FillWeekdayList();
    EnableMinutesPastControls();
    EnableDayOfMonthControls();
    EnableTimeOfDayControls();
}

void PollingTypeModel::clickPeriod(int index)
{
    period.index = index;
    periodRules();
    enableAdd();
}

void PollingTypeModel::clickMonthday(int index)
{
    monthday.index = index;
    periodRules();
    enableAdd();
}

void PollingTypeModel::clickWeekday(int index)
{
    weekday.index = index;
    enableAdd();
}

void PollingTypeModel::enableAdd()
{
    addEnabled = true;
    emit changed();
}

void PollingTypeModel::setHour(int value)
{
    hour = qBound(1, value, 12);
    enableAdd();
}

void PollingTypeModel::setMinute(int value)
{
    minute = qBound(0, value, 59);
    enableAdd();
}

void PollingTypeModel::setAmPm(int value)
{
    ampm = qBound(0, value, 1);
    enableAdd();
}

void PollingTypeModel::setMinutesPast(int value)
{
    minutesPast = qBound(0, value, 59);
    enableAdd();
}

void PollingTypeModel::setRetries(int value)
{
    retries = qBound(0, value, 10);
    bChangesMade = true;
    emit changed();
}

void PollingTypeModel::clickRetriesValue()
{
    bChangesMade = true;
    emit changed();
}

void PollingTypeModel::clickLine(int index)
{
    if (index < 0 || index >= lines.size())
        return;
    selectedLine = index;
    removeEnabled = true;
    emit changed();
}

void PollingTypeModel::FillWeekdayList()
{
    const int p = periodCode();
    if (p == 6) {
        weekday.enabled = true;
        weekday.items.clear();
        for (int n = 709; n <= 715; ++n)
            weekday.items << T(n);
        weekday.index = 0;
    } else if (p == 7 && monthday.index == 0) {
        weekday.enabled = true;
        weekday.items.clear();
        for (int n = 716; n <= 750; ++n)
            weekday.items << T(n);
        weekday.index = 0;
    } else {
        weekday.enabled = false;
    }
}

void PollingTypeModel::EnableTimeOfDayControls() { timeEnabled = periodCode() > 4; }
void PollingTypeModel::EnableDayOfMonthControls() { monthday.enabled = periodCode() == 7; }
void PollingTypeModel::EnableMinutesPastControls() { minutesPastEnabled = periodCode() == 4; }
