#pragma once
#include "DataTypeLookup.h"
#include "Recordset.h"
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

// The state and the rules of the collection-type editor frmPollingType: one collection type's
// label, retries and schedule lines, composed line by line into the editor's own scratch rows and
// saved as the stored schedule. The window only shows this state and forwards its events.
class PollingTypeModel : public QObject {
    Q_OBJECT
public:
    struct List {
        QStringList items;
        int index = -1;
        bool enabled = true;
    };
    enum class SaveOutcome { Refused, Saved, Failed };
    static constexpr int kMaxLines = 501;

    explicit PollingTypeModel(DataTypeLookup *lookup = nullptr, QObject *parent = nullptr);

    // Set by the opener before the load.
    qint32 nCurrentSiteId = 0;
    bool bATGDataCollected = false;
    bool bKelmoSite = false;

    // The load: `tag` is "1" for a new type, else the identifier of the type to edit.
    void load(const QString &tag);
    // The window closes: the editor's scratch rows are deleted.
    void unload();
    // Closing with unsaved changes asks whether to save; true cancels the closing.
    bool queryUnload();

    // --- events of the controls ---
    void setLabelText(const QString &text);   // txtCollectionType Change
    bool labelLostFocus();                    // txtCollectionType LostFocus: false sends the focus back
    void clickDataType(int index);
    void clickStorage(int index);
    void clickPeriod(int index);
    void clickMonthday(int index);
    void clickWeekday(int index);
    void enableAdd();                         // change/scroll events and the time, AM/PM and "To" labels
    void setHour(int value);
    void setMinute(int value);
    void setAmPm(int value);
    void setMinutesPast(int value);
    void setRetries(int value);
    void clickRetriesValue();
    void clickLine(int index);
    bool add();
    void remove();
    // True when nothing was saved (label refused, or the save failed), as the close question needs.
    bool SaveCollectionType();
    SaveOutcome save();
    bool CheckUniqueLabel();

    // --- the enabling rules ---
    void FillWeekdayList();
    void EnableTimeOfDayControls();
    void EnableDayOfMonthControls();
    void EnableMinutesPastControls();

    // --- texts ---
    QString GetNewTypeLabel();
    QString ScheduleLineFromRow(const Recordset &row);
    QString ScheduleLineFromValues(int dataType, int period, int dayOfWeek, int dayOfMonth, int storageType,
                                   const QString &timeOfDay, const QString &minutesPastHour) const;
    static QString StripSourceSuffix(const QString &text);

    // --- state shown by the window ---
    qint32 nCollectionTypeId = 0;
    bool bNewType = false;
    bool bChangesMade = false;
    QList<qint64> EditRowIds; // scratch row of each line, in list order
    int nEditRowCount() const { return int(EditRowIds.size()); }
    const QList<qint64> &scratchRows() const { return m_scratch; }

    QString label;
    QString warning;
    List dataType, storage, period, weekday, monthday;
    QStringList lines;
    int selectedLine = -1;
    int hour = 1, minute = 0, ampm = 0, minutesPast = 0, retries = 1;
    bool timeEnabled = false, minutesPastEnabled = false;
    bool addEnabled = true, removeEnabled = false;

    QString hourText() const;
    QString minuteText() const;
    QString ampmText() const;
    QString minutesPastText() const;
    QString retriesText() const;

    static const QString sConsoleSource; // "ATG"
    static const QString sBoxSource;     // "VJB"

signals:
    void changed();

private:
    struct Kind {
        int code = 0;
        bool custom = false;
    };
    Kind kindOfEntry(const QString &entry) const;
    int periodCode() const { return period.index + 1; }
    int storageCode() const;
    void setStorageChoices(const Kind &kind);
    void periodRules();

    DataTypeLookup *m_lookup;
    QList<int> m_storageCodes;
    QList<qint64> m_scratch;   // every scratch row this editor wrote and still owns
    bool m_incompleteLoad = false;
};
