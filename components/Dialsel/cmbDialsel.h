#pragma once
#include "DialselExport.h"
#include "clsModemSettings.h"
#include <QList>
#include <QStringList>
#include <QWidget>

class QComboBox;

// The modem selector: a list of the machine's modems (cmbModemList) and, for a modem whose port is
// not known, a list of ports that the host fills (cmbComPort). The modems are read once, when the
// control is created (see ModemDefinitions.h). Nothing is selected until the user or the host picks.
//
// Hosts: ListIndex(IndexOf(stored name)), ComPortAddItem for each port, SelectedModemCommPort(stored
// entry number); on saving, SelectedModemName() and SelectedModemCommPort() ("COM3" gives "3").
class DIALSEL_EXPORT cmbDialsel : public QWidget {
    Q_OBJECT
public:
    explicit cmbDialsel(QWidget *parent = nullptr);
    ~cmbDialsel() override;

    // One item per listed modem, in list order; an item's key is its index.
    const QList<clsModemSettings> &ModemSettingsCollection() const { return m_modems; }
    void setModemSettingsCollection(const QList<clsModemSettings> &items) { m_modems = items; }

    QString SelectedModemName() const { return m_selectedModemName; }
    // The selected port text from its first decimal digit on ("COM12" gives "12"); empty without a digit.
    QString SelectedModemCommPort() const;
    // Selects that entry of the port list (from 0); a negative number does nothing. False, with
    // nothing changed, for a text that is not a number or an entry past the end of the list.
    bool SelectedModemCommPort(const QString &value);
    // Selects that modem (from 0) when at least one is listed. False for an entry past the end.
    bool ListIndex(int value);
    // Whether the modem list is enabled.
    bool Enabled() const;
    // Switches the control on or off; an empty modem list stays off.
    void Enabled(bool value);
    void ComPortAddItem(const QString &ListItem);
    // The index of the first listed modem with exactly this name, or -1.
    int IndexOf(const QString &ModemName) const;

    // The ports a host can offer: the system's serial ports and the defined modems' ports.
    static QStringList AvailablePorts();

signals:
    // After a pick in either box while a modem is selected.
    void Click();

private:
    bool FillModemList();
    const clsModemSettings *selectedItem() const;
    void modemPicked();
    void portPicked();

    QComboBox *cmbModemList;
    QComboBox *cmbComPort;
    QList<clsModemSettings> m_modems;
    QString m_selectedModemName;
    QString m_selectedPort;
    bool m_portChoice = false; // at least one listed modem has no known port
};
