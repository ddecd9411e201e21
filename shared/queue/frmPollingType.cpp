/*
 * Builds the editor window and keeps it in step with a PollingTypeModel, which holds the state
 * being edited. Control signals go to model slots, and the model's changed signal brings
 * refresh(), which writes the state back to the controls with signals blocked where they would
 * return as edits. The constructor creates the controls and then connects them, while texts and
 * model data are loaded at the first show event. Closing asks the model first, and a one-second
 * timer flashes the title while the alarm callback reports alarms.
 */
#include "frmPollingType.h"
#include "GeneralFontWidgets.h"
#include "GeneralFonts.h"
#include "GeneralSettings.h"
#include "PollingTypeWidgets.h"
#include "StringTable.h"
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTimer>

namespace {
QString T(int n) { return StringTable::text(n); }

// Hands back the same pointer with its own type, so a control can be created, named and assigned
// in one statement.
template <class W> W *named(W *w, const char *name)
{
    w->setObjectName(QLatin1String(name));
    return w;
}

// The items are replaced only when they differ, so an unchanged list is not rebuilt at each
// refresh. The index is set in both cases because clear() loses it; an index of -1 leaves nothing
// chosen.
void showList(QComboBox *box, const PollingTypeModel::List &list)
{
    const QSignalBlocker block(box);
    QStringList current;
    for (int i = 0; i < box->count(); ++i)
        current << box->itemText(i);
    if (current != list.items) {
        box->clear();
        box->addItems(list.items);
    }
    box->setCurrentIndex(list.index);
    box->setEnabled(list.enabled);
}

// Blocked because valueChanged is connected to the model's setters: showing a value must not come
// back as an edit.
void showUpDown(UpDown *ud, int value)
{
    const QSignalBlocker block(ud);
    ud->setValue(value);
}
}

frmPollingType::frmPollingType(DataTypeLookup *lookup, QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
    , m_model(lookup)
    , nCurrentSiteId(m_model.nCurrentSiteId)
    , bATGDataCollected(m_model.bATGDataCollected)
    , bKelmoSite(m_model.bKelmoSite)
{
    // build() has to run first, since wire() connects the controls it creates. The ranges and
    // start values set in build() do not reach the model, because nothing is connected yet.
    build();
    wire();
}

void frmPollingType::build()
{
    setObjectName(QStringLiteral("frmPollingType"));
    setWindowTitle(QStringLiteral("Ombrix"));
    setFixedSize(640, 480); // 9600 x 7200 twips
    QFont font(QStringLiteral("Arial"));
    font.setPointSizeF(9.75);
    setFont(font);

    txtCollectionType = named(new QLineEdit, "txtCollectionType");
    lblCollectionType = named(new QLabel(QStringLiteral("Collection Type")), "lblCollectionType");
    lblRetries = named(new QLabel(QStringLiteral("Retries")), "lblRetries");
    lblRetriesValue = named(new ClickLabel(QStringLiteral("3")), "lblRetriesValue");
    udRetries = named(new UpDown, "udRetries");
    udRetries->setRange(0, 10);
    lstPollEvents = named(new QListWidget, "lstPollEvents");
    cmdAdd = named(new QPushButton(QStringLiteral("Add")), "cmdAdd");
    cmdRemove = named(new QPushButton(QStringLiteral("Remove")), "cmdRemove");
    // Stays disabled until refresh() takes over the model's removeEnabled.
    cmdRemove->setEnabled(false);

    fraDataType = named(new QGroupBox, "fraDataType");
    cmbDataType = named(new QComboBox, "cmbDataType");
    lblDataType = named(new QLabel(QStringLiteral("Data Type")), "lblDataType");
    cmbStorage = named(new QComboBox, "cmbStorage");
    lblTo = named(new ClickLabel(QStringLiteral("To")), "lblTo");
    lblJQXNewNotAvailWarn = named(new QLabel, "lblJQXNewNotAvailWarn");
    lblJQXNewNotAvailWarn->setStyleSheet(QStringLiteral("color: red"));
    lblJQXNewNotAvailWarn->setWordWrap(true);
    auto *dataGrid = new QGridLayout(fraDataType);
    dataGrid->addWidget(lblDataType, 0, 0);
    dataGrid->addWidget(cmbDataType, 0, 1);
    dataGrid->addWidget(lblTo, 1, 0);
    dataGrid->addWidget(cmbStorage, 1, 1);
    dataGrid->addWidget(lblJQXNewNotAvailWarn, 2, 0, 1, 2);

    fraInterval = named(new QGroupBox, "fraInterval");
    cmbDataPeriod = named(new QComboBox, "cmbDataPeriod");
    lblInterval = named(new QLabel(QStringLiteral("Interval")), "lblInterval");
    cmbDataMonthday = named(new QComboBox, "cmbDataMonthday");
    lblDate = named(new QLabel(QStringLiteral("Date")), "lblDate");
    cmbDataWeekday = named(new QComboBox, "cmbDataWeekday");
    lblDayOfWeek = named(new QLabel(QStringLiteral("Day of Week")), "lblDayOfWeek");
    lblTime = named(new ClickLabel(QStringLiteral("Time")), "lblTime");
    udHourOffset = named(new UpDown, "udHourOffset");
    udHourOffset->setRange(1, 12);
    udHourOffset->setValue(1);
    lblHourOffset = named(new QLabel(QStringLiteral("01")), "lblHourOffset");
    udMinuteOffset = named(new UpDown, "udMinuteOffset");
    udMinuteOffset->setRange(0, 59);
    lblMinuteOffset = named(new QLabel(QStringLiteral("00")), "lblMinuteOffset");
    udAMPM = named(new UpDown, "udAMPM");
    // Two positions only, so the control works as a switch between the halves of the day; the text
    // beside it comes from the model's ampmText().
    udAMPM->setRange(0, 1);
    lblAMPM = named(new ClickLabel(QStringLiteral("AM")), "lblAMPM");
    udMinutesPast = named(new UpDown, "udMinutesPast");
    udMinutesPast->setRange(0, 59);
    lblMinutesPast = named(new QLabel(QStringLiteral("00")), "lblMinutesPast");
    lblMinutes = named(new QLabel(QStringLiteral("Minutes")), "lblMinutes");
    lblPastTheHour = named(new QLabel(QStringLiteral("(past the hour)")), "lblPastTheHour");
    auto *timeRow = new QHBoxLayout;
    // The element type is spelled out because the list mixes labels and up-downs, from which no
    // common pointer type would be deduced.
    for (QWidget *w : std::initializer_list<QWidget *>{lblHourOffset, udHourOffset, lblMinuteOffset, udMinuteOffset,
                                                        lblAMPM, udAMPM})
        timeRow->addWidget(w);
    timeRow->addStretch();
    // The minutes past the hour have a row of their own beside the clock time; both rows stay
    // visible, and refresh() enables each by its own model flag.
    auto *pastRow = new QHBoxLayout;
    for (QWidget *w : std::initializer_list<QWidget *>{lblMinutesPast, udMinutesPast, lblPastTheHour})
        pastRow->addWidget(w);
    pastRow->addStretch();
    auto *intervalGrid = new QGridLayout(fraInterval);
    intervalGrid->addWidget(lblInterval, 0, 0);
    intervalGrid->addWidget(cmbDataPeriod, 0, 1);
    intervalGrid->addWidget(lblDate, 1, 0);
    intervalGrid->addWidget(cmbDataMonthday, 1, 1);
    intervalGrid->addWidget(lblDayOfWeek, 2, 0);
    intervalGrid->addWidget(cmbDataWeekday, 2, 1);
    intervalGrid->addWidget(lblTime, 3, 0);
    intervalGrid->addLayout(timeRow, 3, 1);
    intervalGrid->addWidget(lblMinutes, 4, 0);
    intervalGrid->addLayout(pastRow, 4, 1);

    cmdHelp = named(new QPushButton(QStringLiteral("Help")), "cmdHelp");
    cmdSave = named(new QPushButton(QStringLiteral("Save")), "cmdSave");
    cmdClose = named(new QPushButton(QStringLiteral("Close")), "cmdClose");
    // Only created here; the first show event starts it, so no title flashing happens before the
    // model is loaded.
    tmrOneSecond = named(new QTimer(this), "tmrOneSecond");
    tmrOneSecond->setInterval(1000);

    QFont controls(QStringLiteral("Arial"));
    controls.setPointSizeF(9);
    for (QWidget *w : findChildren<QWidget *>())
        w->setFont(controls);

    auto *top = new QHBoxLayout;
    top->addWidget(lblCollectionType);
    top->addWidget(txtCollectionType, 1);
    top->addWidget(lblRetries);
    top->addWidget(lblRetriesValue);
    top->addWidget(udRetries);
    auto *lineButtons = new QHBoxLayout;
    lineButtons->addStretch();
    lineButtons->addWidget(cmdAdd);
    lineButtons->addWidget(cmdRemove);
    auto *frames = new QHBoxLayout;
    frames->addWidget(fraDataType, 1);
    frames->addWidget(fraInterval, 1);
    auto *bottom = new QHBoxLayout;
    bottom->addWidget(cmdHelp);
    bottom->addStretch();
    bottom->addWidget(cmdSave);
    bottom->addWidget(cmdClose);
    // The window's own layout: adding the rows to it makes the window the parent, and so the
    // owner, of controls created without one.
    auto *main = new QVBoxLayout(this);
    main->addLayout(top);
    main->addWidget(lstPollEvents, 1);
    main->addLayout(lineButtons);
    main->addLayout(frames);
    main->addLayout(bottom);
}

void frmPollingType::wire()
{
    PollingTypeModel *m = &m_model;
    // Every model change redraws the whole window through refresh(), so a slot of the model needs
    // no knowledge of the controls.
    connect(m, &PollingTypeModel::changed, this, &frmPollingType::refresh);
    connect(txtCollectionType, &QLineEdit::textChanged, m, &PollingTypeModel::setLabelText);
    // activated is sent only for a choice made by the user, unlike currentIndexChanged, so filling
    // the lists from code does not reach the model.
    connect(cmbDataType, &QComboBox::activated, m, &PollingTypeModel::clickDataType);
    connect(cmbStorage, &QComboBox::activated, m, &PollingTypeModel::clickStorage);
    connect(cmbDataPeriod, &QComboBox::activated, m, &PollingTypeModel::clickPeriod);
    connect(cmbDataMonthday, &QComboBox::activated, m, &PollingTypeModel::clickMonthday);
    connect(cmbDataWeekday, &QComboBox::activated, m, &PollingTypeModel::clickWeekday);
    for (ClickLabel *l : {lblAMPM, lblTime, lblTo})
        connect(l, &ClickLabel::clicked, m, &PollingTypeModel::enableAdd);
    connect(lblRetriesValue, &ClickLabel::clicked, m, &PollingTypeModel::clickRetriesValue);
    connect(udHourOffset, &UpDown::valueChanged, m, &PollingTypeModel::setHour);
    connect(udMinuteOffset, &UpDown::valueChanged, m, &PollingTypeModel::setMinute);
    connect(udAMPM, &UpDown::valueChanged, m, &PollingTypeModel::setAmPm);
    connect(udMinutesPast, &UpDown::valueChanged, m, &PollingTypeModel::setMinutesPast);
    connect(udRetries, &UpDown::valueChanged, m, &PollingTypeModel::setRetries);
    // This signal is also sent when code changes the row, which is why refresh() blocks the list
    // while filling it.
    connect(lstPollEvents, &QListWidget::currentRowChanged, m, &PollingTypeModel::clickLine);
    connect(cmdAdd, &QPushButton::clicked, m, &PollingTypeModel::add);
    connect(cmdRemove, &QPushButton::clicked, m, &PollingTypeModel::remove);
    // The returned success flag is not used here, so the button does not close the window after a
    // save.
    connect(cmdSave, &QPushButton::clicked, m, [m] { m->SaveCollectionType(); });
    // Takes the same path as the title bar's close button, so closeEvent() can still refuse.
    connect(cmdClose, &QPushButton::clicked, this, &QWidget::close);
    // Help acts as if F1 had been pressed in the window. The event is posted, not sent, so it must
    // be on the heap: the event queue takes ownership and deletes it after delivery.
    connect(cmdHelp, &QPushButton::clicked, this, [this] {
        QCoreApplication::postEvent(this, new QKeyEvent(QEvent::KeyPress, Qt::Key_F1, Qt::NoModifier));
    });
    connect(tmrOneSecond, &QTimer::timeout, this, &frmPollingType::onTimer);
    txtCollectionType->installEventFilter(this);
    for (QComboBox *c : {cmbDataType, cmbStorage, cmbDataPeriod, cmbDataWeekday, cmbDataMonthday})
        c->installEventFilter(this);
}

// The window flags are passed along because setParent() without them would turn the window into a
// child embedded in the owner. setParent() also hides the widget, so show() has to follow. A null
// owner leaves the present parent in place.
void frmPollingType::ShowForm(QWidget *owner)
{
    if (owner && parentWidget() != owner)
        setParent(owner, windowFlags());
    show();
    txtCollectionType->setFocus();
}

void frmPollingType::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Show events can come more than once; loading again would replace the edits under way with
    // stored data.
    if (m_loaded)
        return;
    m_loaded = true;
    cmdHelp->setText(T(1001));
    cmdSave->setText(T(1007));
    cmdClose->setText(T(1004));
    cmdAdd->setText(T(1009));
    cmdRemove->setText(T(1008));
    lblCollectionType->setText(T(701));
    lblRetries->setText(T(702));
    lblDataType->setText(T(703));
    lblTo->setText(T(704));
    lblInterval->setText(T(705));
    lblDayOfWeek->setText(T(706));
    lblDate->setText(T(1010));
    lblTime->setText(T(1011));
    lblMinutes->setText(T(707));
    lblPastTheHour->setText(T(708));
    General::SetListTabStops(lstPollEvents, {260});
    // The dialog's property wins over m_tag whenever a dialog is set; if it has no such property,
    // an empty string is passed, not m_tag. Dialog, tag and site fields must therefore be set
    // before the first show.
    m_model.load(m_properties ? m_properties->property("Tag").toString() : m_tag);
    // A new type starts with its label selected, so the first typed character replaces it.
    if (m_model.bNewType)
        txtCollectionType->selectAll();
    tmrOneSecond->start();
    raise();
    if (General::UseLocalFont)
        General::ApplyLocalFont(this);
}

// Copies in one direction, from the model to the controls. It runs on each changed signal,
// including those caused by the control the user is working in, so it must not disturb that
// control or call back into the model.
void frmPollingType::refresh()
{
    const PollingTypeModel &m = m_model;
    // While the user types, the model already has the same text. Setting it again would move the
    // cursor to the end, so an edit in the middle of the label would jump.
    if (txtCollectionType->text() != m.label) {
        const QSignalBlocker block(txtCollectionType);
        txtCollectionType->setText(m.label);
    }
    showList(cmbDataType, m.dataType);
    showList(cmbStorage, m.storage);
    showList(cmbDataPeriod, m.period);
    showList(cmbDataWeekday, m.weekday);
    showList(cmbDataMonthday, m.monthday);
    lblDayOfWeek->setEnabled(m.weekday.enabled);
    lblDate->setEnabled(m.monthday.enabled);
    lblJQXNewNotAvailWarn->setText(m.warning);

    showUpDown(udRetries, m.retries);
    showUpDown(udHourOffset, m.hour);
    showUpDown(udMinuteOffset, m.minute);
    showUpDown(udAMPM, m.ampm);
    showUpDown(udMinutesPast, m.minutesPast);
    lblRetriesValue->setText(m.retriesText());
    lblHourOffset->setText(m.hourText());
    lblMinuteOffset->setText(m.minuteText());
    lblAMPM->setText(m.ampmText());
    lblMinutesPast->setText(m.minutesPastText());
    for (QWidget *w : std::initializer_list<QWidget *>{udHourOffset, lblHourOffset, udMinuteOffset, lblMinuteOffset,
                                                        udAMPM, lblAMPM, lblTime})
        w->setEnabled(m.timeEnabled);
    for (QWidget *w : std::initializer_list<QWidget *>{udMinutesPast, lblMinutesPast, lblMinutes, lblPastTheHour})
        w->setEnabled(m.minutesPastEnabled);

    {
        // clear(), addItems() and setCurrentRow() can each send currentRowChanged, which would
        // call clickLine() with passing row numbers and alter the selection being shown.
        const QSignalBlocker block(lstPollEvents);
        QStringList shown;
        for (int i = 0; i < lstPollEvents->count(); ++i)
            shown << lstPollEvents->item(i)->text();
        if (shown != m.lines) {
            lstPollEvents->clear();
            lstPollEvents->addItems(m.lines);
        }
        // Set even when the lines are unchanged, since the selection may have moved alone; -1
        // leaves no row current.
        lstPollEvents->setCurrentRow(m.selectedLine);
    }
    cmdAdd->setEnabled(m.addEnabled);
    cmdRemove->setEnabled(m.removeEnabled);
}

// Watches the label box for loss of focus and the five combo boxes for typed keys; wire() installs
// it on these. Returning true swallows an event, false lets the control handle it.
bool frmPollingType::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == txtCollectionType && event->type() == QEvent::FocusOut) {
        // The visibility test skips the check when focus is lost because the window is being
        // hidden. After a refused label the focus is fetched back by a zero timer: at this point
        // the change of focus is still under way, and the next control would take it again.
        const auto reason = static_cast<QFocusEvent *>(event)->reason();
        // Leaving the box for another control checks the label; a box or window taking the
        // focus does not.
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason && isVisible()
            && !m_model.labelLostFocus())
            QTimer::singleShot(0, txtCollectionType, [this] { txtCollectionType->setFocus(); });
        return false;
    }
    // Keys such as the arrows and F1 carry no text and pass, so a list can still be stepped
    // through; a letter is swallowed and cannot jump to a matching entry.
    if (event->type() == QEvent::KeyPress && qobject_cast<QComboBox *>(watched)) {
        // The lists take no typing.
        if (!static_cast<QKeyEvent *>(event)->text().isEmpty())
            return true;
    }
    return QWidget::eventFilter(watched, event);
}

void frmPollingType::closeEvent(QCloseEvent *event)
{
    // True from queryUnload() means the close is refused: the window, its timer and the model then
    // go on unchanged.
    if (m_model.queryUnload()) {
        event->ignore();
        return;
    }
    tmrOneSecond->stop();
    m_model.unload();
    // The dialog is not owned by this window, so it must still exist when the editor closes.
    if (m_properties)
        m_properties->show();
    event->accept();
}

void frmPollingType::onTimer()
{
    // Without a callback the site counts as quiet and the title never flashes.
    const bool quiet = m_noConsoleAlarms ? m_noConsoleAlarms() : true;
    // Toggles at each tick, so the marked title shows every other second; the first quiet tick
    // restores the plain one.
    m_flash = quiet ? false : !m_flash;
    setWindowTitle(m_flash ? QStringLiteral("* Ombrix *") : QStringLiteral("Ombrix"));
    if (m_flash)
        QApplication::alert(this, 500);
}
