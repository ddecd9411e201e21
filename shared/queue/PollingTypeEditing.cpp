#include "CollectionRetries.h"
#include "ErrorReport.h"
#include "PollingTypeModel.h"
#include "PollingTypeStore.h"
#include "StringTable.h"
#include "modModelessMsgBox.h"
#include "ombrixdbCollection.h"

// Adding and removing lines, the label check and the save.
bool PollingTypeModel::add()
{
    if (lines.size() >= kMaxLines)
        return false;
    bChangesMade = true;
    const QString entry = dataType.index >= 0 && dataType.index < dataType.items.size() ? dataType.items[dataType.index]
                                                                                        : QString();
    const Kind kind = kindOfEntry(entry);
    const int storageType = storageCode();
    QVariant time = hourText() + QLatin1Char(':') + minuteText() + QLatin1Char(' ') + ampmText();
    const int dayOfWeek = qMax(0, weekday.index);
    const int dayOfMonth = qMax(0, monthday.index);
    const qint64 id = ombrixdb::AppendCollectionEdit(nCollectionTypeId, label, QString::number(storageType), 1,
                                                     retriesText().toInt(), QString::number(kind.code),
                                                     QString::number(periodCode()), time, QString::number(dayOfWeek),
                                                     dayOfMonth, minutesPastText());
    if (id == -99) {
        // Nothing was written (the writer has reported it): no line either.
        emit changed();
        return false;
    }
    EditRowIds.append(id);
    m_scratch.append(id);
    lines.append(ScheduleLineFromValues(kind.code, periodCode(), dayOfWeek, dayOfMonth, storageType, time.toString(),
                                        minutesPastText()));
    if (selectedLine < 0)
        removeEnabled = true;
    addEnabled = false;
    emit changed();
    return true;
}

void PollingTypeModel::remove()
{
    const int i = selectedLine;
    if (i >= 0 && i < lines.size()) {
        lines.removeAt(i);
        bChangesMade = true;
        const qint64 id = EditRowIds.value(i, -99);
        if (id != -99) {
            PollingTypeStore::DeleteScratchRow(id);
            m_scratch.removeAll(id);
        }
        EditRowIds.removeAt(i);
        if (lines.size() > i)
            selectedLine = i;
        else
            selectedLine = lines.isEmpty() ? -1 : 0;
    }
    bChangesMade = true;
    addEnabled = true;
    emit changed();
}

bool PollingTypeModel::CheckUniqueLabel()
{
    const QString text = label.trimmed();
    const QString prompt = StringTable::text(4744);
    if (text.isEmpty()) {
        modModelessMsgBox::ModelessMsgBox(prompt, 0, QStringLiteral("Ombrix"));
        return false;
    }
    const auto taken = PollingTypeStore::LabelTaken(text, nCollectionTypeId);
    if (taken && *taken) {
        modModelessMsgBox::ModelessMsgBox(prompt, 0, QStringLiteral("Ombrix"));
        return false;
    }
    return true;
}

PollingTypeModel::SaveOutcome PollingTypeModel::save()
{
    if (!CheckUniqueLabel())
        return SaveOutcome::Refused;
    if (m_incompleteLoad) {
        ErrorReport::Failure f{QStringLiteral("Ombrix"), -2147467259,
                               QStringLiteral("The stored schedule of this collection type was not loaded completely;"
                                              " it is kept as it is.")};
        ErrorReport::report(f, QStringLiteral("frmPollingType"), QStringLiteral("SaveCollectionType"));
        return SaveOutcome::Failed;
    }
    PollingTypeStore::SaveRequest request;
    request.collectionType = nCollectionTypeId;
    request.newType = bNewType;
    request.siteId = nCurrentSiteId;
    request.label = label;
    request.retries = retriesText().toInt();
    request.scratchRows = m_scratch;
    CollectionRetries = request.retries;
    if (!PollingTypeStore::SaveType(request)) {
        emit changed();
        return SaveOutcome::Failed;
    }
    nCollectionTypeId = request.collectionType;
    bNewType = false;
    bChangesMade = false;
    emit changed();
    return SaveOutcome::Saved;
}

bool PollingTypeModel::SaveCollectionType() { return save() != SaveOutcome::Saved; }
