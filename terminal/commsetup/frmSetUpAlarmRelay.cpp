/*
 * Offers the alarm relay trigger as a list of three choices. The list position is the value kept
 * in the model's AlarmRelay, so LoadScreen has to fill the list before FillScreen selects from it,
 * and BuildSaveBatch reads the position back.
 */
#include "frmSetUpAlarmRelay.h"
#include "CommSetupCommands.h"
#include "ConsoleSetupModel.h"
#include "SetupContext.h"
#include "StringTable.h"
#include <QComboBox>
#include <QFrame>
#include <QLabel>

frmSetUpAlarmRelay::frmSetUpAlarmRelay(SetupContext &context) : SetupScreen(context, 4944, "frmSetUpAlarmRelay")
{
    lblAlarmRelay = new QLabel(QStringLiteral("ALARM RELAY "), panel());
    lblAlarmRelay->setObjectName(QStringLiteral("lblAlarmRelay"));
    lblAlarmRelay->setGeometry(8, 40, 160, 24);
    cmbAlarmRelay = new QComboBox(panel());
    cmbAlarmRelay->setObjectName(QStringLiteral("cmbAlarmRelay"));
    cmbAlarmRelay->setGeometry(176, 40, 200, 24);
    swallowTypedKeys(cmbAlarmRelay);
    watchChanges(cmbAlarmRelay);
}

bool frmSetUpAlarmRelay::LoadScreen()
{
    lblAlarmRelay->setText(LoadResString(4945));
    cmbAlarmRelay->clear();
    // The order of the items sets their stored values: string 4948 is 0, 4947 is 1 and 4946 is 2.
    // Clearing first keeps a second load from adding them twice.
    cmbAlarmRelay->addItems({LoadResString(4948), LoadResString(4947), LoadResString(4946)});
    return true;
}

void frmSetUpAlarmRelay::FillScreen()
{
    // A reference, so the checked value replaces the one in the model before it is used as a list
    // position.
    qint16 &relay = m_context.model().jqxm1.AlarmRelay;
    relay = qint16(CommSetupCommands::validRelayChoice(relay));
    cmbAlarmRelay->setCurrentIndex(relay);
}

void frmSetUpAlarmRelay::BuildSaveBatch(QStringList &setCommands, QStringList &readBack)
{
    qint16 &relay = m_context.model().jqxm1.AlarmRelay;
    relay = qint16(CommSetupCommands::validRelayChoice(cmbAlarmRelay->currentIndex()));
    const QStringList batch = CommSetupCommands::alarmRelayBatch(relay);
    // The first string sets the relay; the rest of the batch reads it back.
    setCommands << batch.first();
    readBack << batch.mid(1);
}
