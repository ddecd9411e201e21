#pragma once
#include "PollingTypeModel.h"
#include <QWidget>
#include <functional>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTimer;
class ClickLabel;
class UpDown;

// The collection-type editor window: shows a PollingTypeModel and forwards its controls' events.
class frmPollingType : public QWidget {
    Q_OBJECT
    PollingTypeModel m_model; // first: the members below refer to it

public:
    explicit frmPollingType(DataTypeLookup *lookup = nullptr, QWidget *parent = nullptr);

    PollingTypeModel &model() { return m_model; }
    // Set by the opener before the window is shown.
    qint32 &nCurrentSiteId;
    bool &bATGDataCollected;
    bool &bKelmoSite;
    bool SaveCollectionType() { return m_model.SaveCollectionType(); }
    // The site properties dialog that opens the editor: its "Tag" property says which type to
    // load ("1" new), and it is shown again when the editor closes.
    void setPropertiesDialog(QWidget *dialog) { m_properties = dialog; }
    // The tag used when there is no properties dialog.
    void setTag(const QString &tag) { m_tag = tag; }
    // Whether the current site's console lists no alarm; while false the title flashes.
    void setNoConsoleAlarms(std::function<bool()> f) { m_noConsoleAlarms = std::move(f); }

    // Shows the window modeless over `owner`, with the focus in the label box.
    void ShowForm(QWidget *owner);

    // Controls, by their names.
    QLineEdit *txtCollectionType;
    QLabel *lblCollectionType, *lblRetries, *lblDataType, *lblInterval, *lblDate, *lblDayOfWeek;
    QLabel *lblHourOffset, *lblMinuteOffset, *lblMinutesPast, *lblMinutes, *lblPastTheHour, *lblJQXNewNotAvailWarn;
    ClickLabel *lblRetriesValue, *lblTo, *lblTime, *lblAMPM;
    UpDown *udRetries, *udHourOffset, *udMinuteOffset, *udAMPM, *udMinutesPast;
    QListWidget *lstPollEvents;
    QPushButton *cmdAdd, *cmdRemove, *cmdHelp, *cmdSave, *cmdClose;
    QGroupBox *fraDataType, *fraInterval;
    QComboBox *cmbDataType, *cmbStorage, *cmbDataPeriod, *cmbDataMonthday, *cmbDataWeekday;
    QTimer *tmrOneSecond;

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void build();
    void wire();
    void refresh();
    void onTimer();

    QWidget *m_properties = nullptr;
    QString m_tag = QStringLiteral("1");
    std::function<bool()> m_noConsoleAlarms;
    bool m_loaded = false;
    bool m_flash = false;
};
