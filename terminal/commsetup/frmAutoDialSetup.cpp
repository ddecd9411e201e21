/*
 * Edits the phone number, retry count and retry delay the console uses to dial out. FillScreen
 * takes the values from the model's jqxm1 record, CheckEntries writes the entries back there and
 * tests the number, and BuildSaveBatch builds its commands from the record, not from the widgets.
 * CheckEntries therefore has to run before BuildSaveBatch, or the old values would be sent. Each
 * spinner shows its number through a separate label, which has to be kept in step with it.
 */
#include "frmAutoDialSetup.h"
#include "CommSetupCommands.h"
#include "ConsoleSetupModel.h"
#include "SetupContext.h"
#include "SiteSetUp.h"
#include "StringTable.h"
#include "modModelessMsgBox.h"
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>

namespace {
// These bounds serve both the spinners and the correction of stored values in FillScreen, so the
// two agree.
constexpr int kRetriesMin = 3, kRetriesMax = 99, kDelayMin = 1, kDelayMax = 99;

QLabel *label(QWidget *parent, const char *name, const char *text, int x, int y, int w, bool framed = false)
{
    auto *l = new QLabel(QLatin1String(text), parent);
    l->setObjectName(QLatin1String(name));
    l->setGeometry(x, y, w, 24);
    if (framed) l->setFrameShape(QFrame::Box);
    return l;
}

// At 20 pixels wide the spinner leaves its number to the framed label beside it.
QSpinBox *spinner(QWidget *parent, const char *name, int minimum, int maximum, int x, int y)
{
    auto *s = new QSpinBox(parent);
    s->setObjectName(QLatin1String(name));
    s->setRange(minimum, maximum);
    s->setWrapping(true); // a step at a bound goes to the other bound
    s->setGeometry(x, y, 20, 24);
    return s;
}
}

frmAutoDialSetup::frmAutoDialSetup(SetupContext &context) : SetupScreen(context, 4851, "frmAutoDialSetup")
{
    QWidget *p = panel();
    lblPhoneNumber = label(p, "lblPhoneNumber", "PHONE NUMBER", 8, 20, 150);
    txtPhoneNumber = new QLineEdit(p);
    txtPhoneNumber->setObjectName(QStringLiteral("txtPhoneNumber"));
    txtPhoneNumber->setMaxLength(20);
    txtPhoneNumber->setGeometry(166, 20, 200, 24);
    lblRetries = label(p, "lblRetries", "RETIRES", 8, 60, 150);
    lblNumRetries = label(p, "lblNumRetries", "3", 166, 60, 40, true);
    udRetries = spinner(p, "udRetries", kRetriesMin, kRetriesMax, 210, 60);
    lblRetryDelay = label(p, "lblRetryDelay", "RETRY DELAY", 8, 100, 150);
    lblRetryDelayVal = label(p, "lblRetryDelayVal", "3", 166, 100, 40, true);
    udRetryDelay = spinner(p, "udRetryDelay", kDelayMin, kDelayMax, 210, 100);
    lblRetryDelayUnits = label(p, "lblRetryDelayUnits", "MIN", 236, 100, 60);
    connect(udRetries, &QSpinBox::valueChanged, this, [this](int v) { lblNumRetries->setText(QString::number(v)); });
    connect(udRetryDelay, &QSpinBox::valueChanged, this,
            [this](int v) { lblRetryDelayVal->setText(QString::number(v)); });
    for (QWidget *w : {static_cast<QWidget *>(txtPhoneNumber), static_cast<QWidget *>(udRetries),
                       static_cast<QWidget *>(udRetryDelay)})
        watchChanges(w);
}

bool frmAutoDialSetup::LoadScreen()
{
    lblPhoneNumber->setText(LoadResString(4927));
    lblRetries->setText(LoadResString(4928));
    lblRetryDelay->setText(LoadResString(4929));
    lblRetryDelayUnits->setText(LoadResString(4930));
    return true;
}

void frmAutoDialSetup::FillScreen()
{
    JQXM1Members &m = m_context.model().jqxm1;
    QString phone = m.AutoDialPhoneNumber;
    while (phone.endsWith(QLatin1Char(' '))) phone.chop(1);
    txtPhoneNumber->setText(phone);
    // The corrected value goes back into the model as well, so the record and the spinner hold the
    // same number.
    m.AutoDialRetries = qint16(CommSetupCommands::inRangeOrMinimum(m.AutoDialRetries, kRetriesMin, kRetriesMax));
    m.AutoDialRetryDelay = qint16(CommSetupCommands::inRangeOrMinimum(m.AutoDialRetryDelay, kDelayMin, kDelayMax));
    udRetries->setValue(m.AutoDialRetries);
    udRetryDelay->setValue(m.AutoDialRetryDelay);
    // The labels are set directly because valueChanged is not emitted when the value stays the
    // same. The delay spinner starts at its minimum, 1, while its label starts as "3": a stored
    // delay of 1 would otherwise go on showing 3.
    lblNumRetries->setText(QString::number(udRetries->value()));
    lblRetryDelayVal->setText(QString::number(udRetryDelay->value()));
}

bool frmAutoDialSetup::CheckEntries()
{
    JQXM1Members &m = m_context.model().jqxm1;
    m.AutoDialPhoneNumber = txtPhoneNumber->text();
    m.AutoDialRetries = qint16(udRetries->value());
    m.AutoDialRetryDelay = qint16(udRetryDelay->value());
    if (SiteSetUp::IsPrintableText(m.AutoDialPhoneNumber)) return true;
    // The caption of the phone number label ends the message, so the user sees which entry was
    // refused; returning false reports the failed check.
    modModelessMsgBox::ModelessMsgBox(LoadResString(4968) + lblPhoneNumber->text(), 0, QStringLiteral("Ombrix"));
    return false;
}

void frmAutoDialSetup::BuildSaveBatch(QStringList &setCommands, QStringList &readBack)
{
    const JQXM1Members &m = m_context.model().jqxm1;
    const QStringList batch =
        CommSetupCommands::autoDialBatch(m.AutoDialPort, m.AutoDialPhoneNumber, m.AutoDialRetries, m.AutoDialRetryDelay);
    // The first four strings are the set commands and the rest read the values back, an order that
    // autoDialBatch fixes.
    setCommands << batch.mid(0, 4);
    readBack << batch.mid(4);
}
