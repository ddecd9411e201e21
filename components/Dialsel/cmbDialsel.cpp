/*
 * Keeps two combo boxes and a remembered modem name and port in step. The constructor fills the
 * modem box from the definitions; a user's pick, or a host call to ListIndex or
 * SelectedModemCommPort, then runs modemPicked or portPicked, which store the choice and emit
 * Click. m_modems links box positions to definitions. portPicked ignores picks until a modem name
 * is stored, so a host must restore the modem before the port.
 */
#include "cmbDialsel.h"
#include "ModemDefinitions.h"
#include <QComboBox>
#include <cmath>

namespace {
// Positions and sizes of the two boxes in pixels (15 twips each).
constexpr int kModemLeft = 0, kModemWidth = 137;
// The port box starts one pixel before the modem box ends, and the whole control is 136 + 81 = 217
// pixels wide.
constexpr int kPortLeft = 136, kPortWidth = 81;
constexpr int kHeight = 21;
}

cmbDialsel::cmbDialsel(QWidget *parent)
    : QWidget(parent)
    , cmbModemList(new QComboBox(this))
    , cmbComPort(new QComboBox(this))
{
    cmbModemList->setObjectName(QStringLiteral("cmbModemList"));
    cmbComPort->setObjectName(QStringLiteral("cmbComPort"));
    for (QComboBox *box : {cmbModemList, cmbComPort}) {
        box->setEditable(true);
        // Typed text must not become an entry, since positions in the modem box stand for indexes
        // in m_modems.
        box->setInsertPolicy(QComboBox::NoInsert);
    }
    cmbModemList->setGeometry(kModemLeft, 0, kModemWidth, kHeight);
    cmbComPort->setGeometry(kPortLeft, 0, kPortWidth, kHeight);
    setFixedSize(kPortLeft + kPortWidth, kHeight);
    setTabOrder(cmbModemList, cmbComPort);
    cmbComPort->setEnabled(false);
    cmbComPort->hide();

    cmbModemList->setEnabled(FillModemList());
    if (m_portChoice)
        cmbComPort->show();
    // Filling an empty box selects its first entry, so the selection is cleared again here.
    cmbModemList->setCurrentIndex(-1);

    // The activated signal comes from user picks and not from setCurrentIndex, which is why the
    // host entry points call the handlers themselves.
    connect(cmbModemList, &QComboBox::activated, this, &cmbDialsel::modemPicked);
    connect(cmbComPort, &QComboBox::activated, this, &cmbDialsel::portPicked);
}

cmbDialsel::~cmbDialsel() = default;

bool cmbDialsel::FillModemList()
{
    const QList<ModemDefinitions::Modem> defined = ModemDefinitions::load();
    for (const ModemDefinitions::Modem &m : defined) {
        clsModemSettings item;
        // Taken before the append, so it equals the position the item gets in both the box and
        // m_modems.
        item.index = int(m_modems.size());
        item.ModemName = m.model;
        if (m.attachedTo) {
            item.CommPort = *m.attachedTo;
            item.GetCommPortFromRegistry = true;
        } else {
            m_portChoice = true;
        }
        cmbModemList->addItem(m.model);
        m_modems.append(item);
    }
    return !m_modems.isEmpty();
}

// Matches on the item's index, not its place in m_modems, because a host can replace that list;
// the result is null when nothing is selected or no item fits.
const clsModemSettings *cmbDialsel::selectedItem() const
{
    const int position = cmbModemList->currentIndex();
    for (const clsModemSettings &item : m_modems)
        if (item.index == position)
            return &item;
    return nullptr;
}

void cmbDialsel::modemPicked()
{
    const clsModemSettings *item = selectedItem();
    if (cmbModemList->currentIndex() < 0 || !item)
        return;
    m_selectedModemName = item->ModemName;
    if (item->GetCommPortFromRegistry) {
        m_selectedPort = item->CommPort;
        cmbComPort->setEnabled(false);
        // Set as edit text because a defined port need not be an entry of the port list.
        cmbComPort->setEditText(item->CommPort);
    } else {
        cmbComPort->setEnabled(true);
        cmbComPort->show();
    }
    emit Click();
}

void cmbDialsel::portPicked()
{
    if (m_selectedModemName.isEmpty())
        return;
    const clsModemSettings *item = selectedItem();
    if (!item)
        return;
    m_selectedPort = item->GetCommPortFromRegistry ? item->CommPort : cmbComPort->currentText();
    emit Click();
}

QString cmbDialsel::SelectedModemCommPort() const
{
    // Compares with plain 0 to 9, so other Unicode digits do not count. For "COM12" the first hit
    // is at i = 3 and the result is "12".
    for (qsizetype i = 0; i < m_selectedPort.size(); ++i)
        if (m_selectedPort.at(i) >= QLatin1Char('0') && m_selectedPort.at(i) <= QLatin1Char('9'))
            return m_selectedPort.mid(i);
    return QString();
}

bool cmbDialsel::SelectedModemCommPort(const QString &value)
{
    bool ok = false;
    const double number = value.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(number))
        return false;
    // In the default rounding mode halves go to the even neighbour: "2.5" selects entry 2 and
    // "3.5" entry 4.
    const double entry = std::nearbyint(number);
    // This test comes before the one for negatives, so -40000 returns false while -1 returns true.
    if (entry < -32768 || entry > 32767)
        return false;
    if (entry < 0)
        return true;
    if (entry >= cmbComPort->count())
        return false;
    cmbComPort->setCurrentIndex(int(entry));
    portPicked();
    return true;
}

bool cmbDialsel::ListIndex(int value)
{
    // With no modems listed, even a position past the end counts as handled.
    if (value < 0 || m_modems.isEmpty())
        return true;
    if (value >= cmbModemList->count())
        return false;
    cmbModemList->setCurrentIndex(value);
    modemPicked();
    return true;
}

// Looks no further up than this control, so a disabled host window does not make the answer false.
bool cmbDialsel::Enabled() const { return cmbModemList->isEnabledTo(this); }

void cmbDialsel::Enabled(bool value)
{
    if (m_modems.isEmpty() && value)
        return;
    cmbModemList->setEnabled(value);
    if (m_portChoice)
        cmbComPort->setEnabled(value);
}

void cmbDialsel::ComPortAddItem(const QString &ListItem)
{
    // Adding to an empty editable box would select the first entry: keep the shown text.
    const QString shown = cmbComPort->currentText();
    const int current = cmbComPort->currentIndex();
    cmbComPort->addItem(ListItem);
    if (current < 0) {
        cmbComPort->setCurrentIndex(-1);
        cmbComPort->setEditText(shown);
    }
}

int cmbDialsel::IndexOf(const QString &ModemName) const
{
    for (const clsModemSettings &item : m_modems)
        if (item.ModemName == ModemName)
            return item.index;
    return -1;
}

QStringList cmbDialsel::AvailablePorts() { return ModemDefinitions::availablePorts(); }
