/*
 * Shows five meter events in a fixed grid of 36 labels: a heading row and five event rows of six
 * columns. The constructor creates the labels with built-in headings and "0" in the rows, and
 * LoadScreen replaces the headings from the string table. FillScreen splits the model's event
 * lines and overwrites only the cells for which a line has a word.
 */
#include "frmJQXM1MeterEvents.h"
#include "ConsoleSetupModel.h"
#include "ReconSetupRules.h"
#include "SetupContext.h"
#include "StringTable.h"
#include "SystemSetupControls.h"
#include <QLabel>

namespace ssc = SystemSetupControls;

frmJQXM1MeterEvents::frmJQXM1MeterEvents(SetupContext &context)
    : SetupScreen(context, 5229, "frmJQXM1MeterEvents", Kind::ShowOnly)
{
    const struct {
        std::array<QLabel *, 6> *column;
        const char *name, *head;
        int x, w;
    } columns[] = {{&lblTime, "lblTime", "TIME", 8, 110},        {&lblStatus, "lblStatus", "STATUS", 122, 70},
                   {&lblFuelPos, "lblFuelPos", "FUEL POS", 196, 70}, {&lblMeter, "lblMeter", "METER", 270, 60},
                   {&lblDispenser, "lblDispenser", "DISPENSER", 334, 80}, {&lblVolume, "lblVolume", "VOLUME", 418, 90}};
    for (const auto &c : columns)
        for (int i = 0; i <= 5; ++i) {
            // Names run from lblTime_0 to lblVolume_5. Each row lies 32 below the one before, so
            // row 5 is at 176.
            QLabel *l = ssc::label(panel(), QByteArray(c.name).append('_').append(QByteArray::number(i)).constData(), c.x,
                                   16 + 32 * i, c.w);
            l->setText(i == 0 ? QLatin1String(c.head) : QStringLiteral("0"));
            l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            (*c.column)[size_t(i)] = l;
        }
}

bool frmJQXM1MeterEvents::LoadScreen()
{
    lblTime[0]->setText(LoadResString(4876));
    lblStatus[0]->setText(LoadResString(5224));
    lblFuelPos[0]->setText(LoadResString(5225));
    lblMeter[0]->setText(LoadResString(5226));
    lblDispenser[0]->setText(LoadResString(5227));
    lblVolume[0]->setText(LoadResString(4175));
    return true;
}

void frmJQXM1MeterEvents::FillScreen()
{
    const auto &events = m_context.model().jqxm1.MeterEvents;
    // Starts at 1, because label 0 of each column is its heading.
    for (size_t i = 1; i <= 5; ++i) {
        const QStringList columns = ReconSetupRules::meterEventColumns(events[i]);
        if (columns.isEmpty()) continue;
        const std::array<QLabel *, 6> row = {lblTime[i], lblStatus[i], lblFuelPos[i], lblMeter[i], lblDispenser[i], lblVolume[i]};
        for (int c = 0; c < 6; ++c)
            if (!columns.at(c).isNull()) row[size_t(c)]->setText(columns.at(c));
    }
}
