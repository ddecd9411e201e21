/*
 * Reads one tank's 50-point chart from the console and shows it in a modal table. Open sets the
 * tank and calls Form_Load, which empties the window and queues the read, and then runs the
 * dialog. While it runs, the engine's replyAssembled signal reaches onReply, which picks out the
 * answer to this read and schedules FillChart. FillChart takes the points from the console model,
 * not from the reply bytes, so it depends on the decoder having run.
 */
#include "frm50PointChart.h"
#include "ConsoleSetupModel.h"
#include "GeneralFontWidgets.h"
#include "GeneralSettings.h"
#include "RequestEngine.h"
#include "RequestType.h"
#include "SiteSetupRecord.h"
#include "StringTable.h"
#include "TankChartText.h"
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>

frm50PointChart::frm50PointChart(QWidget *siteWindow, RequestEngine &engine) : QDialog(siteWindow), m_engine(engine)
{
    setObjectName(QStringLiteral("frm50PointChart"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    auto *grid = new QGridLayout(this);
    lblDiameter = new QLabel(this);
    lblDiameter->setObjectName(QStringLiteral("lblDiameter"));
    lblFullVolume = new QLabel(this);
    lblFullVolume->setObjectName(QStringLiteral("lblFullVolume"));
    grdChart = new QTableWidget(0, 2, this);
    grdChart->setObjectName(QStringLiteral("grdChart"));
    grdChart->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdChart->horizontalHeader()->setStretchLastSection(true);
    cmdClose = new QPushButton(this);
    cmdClose->setObjectName(QStringLiteral("cmdClose"));
    grid->addWidget(new QLabel(QStringLiteral("Diameter"), this), 0, 0);
    grid->addWidget(lblDiameter, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("Full Volume"), this), 1, 0);
    grid->addWidget(lblFullVolume, 1, 1);
    grid->addWidget(grdChart, 2, 0, 1, 2);
    grid->addWidget(cmdClose, 3, 1, Qt::AlignRight);
    resize(420, 520);
    connect(cmdClose, &QPushButton::clicked, this, &frm50PointChart::cmdClose_Click);
    // Connected before Form_Load queues the read, so the answer cannot be missed.
    connect(&m_engine, &RequestEngine::replyAssembled, this, &frm50PointChart::onReply);
}

void frm50PointChart::Form_Load()
{
    setWindowTitle(TankChartText::Caption(CurrentSite().Label, LoadResString(1122) + QStringLiteral(" ")
                                                                   + QString::number(iTankNum)));
    cmdClose->setText(LoadResString(1004));
    grdChart->setHorizontalHeaderLabels({QStringLiteral("Height"), QStringLiteral("Volume")});
    // Nothing is shown until the console has answered this window's read.
    grdChart->setRowCount(0);
    lblDiameter->clear();
    lblFullVolume->clear();
    m_shown = false;
    if (General::UseLocalFont) General::ApplyLocalFont(this);
    // The request goes out last, when the old content has been cleared.
    m_engine.addRequests(RequestType::TankDetail, TankChartText::FiftyPointReadCommand(iTankNum));
}

void frm50PointChart::onReply(int requestType, const QByteArray &reply)
{
    // The engine reports other replies too, so both the request type and the tank in the echoed
    // command must match; a chart reply for tank 4 is ignored in the window of tank 3.
    if (requestType != RequestType::TankDetail || !TankChartText::IsFiftyPointReplyFor(reply, iTankNum)) return;
    // The reply is decoded right after it is assembled: fill once the decoder has run.
    QTimer::singleShot(0, this, &frm50PointChart::FillChart);
}

void frm50PointChart::FillChart()
{
    // The tank number is used directly as the index into the charts, so anything outside 1 to 32
    // leaves the window blank.
    if (iTankNum < 1 || iTankNum > 32) return;
    const FiftyPointChartEntry &e = consoleSetupModel().charts.FiftyPointCharts[std::size_t(iTankNum)];
    const QList<TankChartText::ChartRow> rows = TankChartText::FiftyPointRows(e);
    // The rows must exist before the loop, because setItem has no effect on a row beyond the row
    // count. A second answer with fewer points also drops the surplus rows here.
    grdChart->setRowCount(int(rows.size()));
    QStringList numbers;
    for (int r = 0; r < rows.size(); ++r) {
        // The table takes ownership of the items and deletes the ones they replace.
        grdChart->setItem(r, 0, new QTableWidgetItem(rows[r].height));
        grdChart->setItem(r, 1, new QTableWidgetItem(rows[r].volume));
        numbers << QString::number(rows[r].point);
    }
    grdChart->setVerticalHeaderLabels(numbers);
    // Without points, the diameter and the full volume stay blank too, instead of showing 0.00 as
    // if the console had sent it.
    lblDiameter->setText(rows.isEmpty() ? QString() : TankChartText::Number(e.TankDiameter));
    lblFullVolume->setText(rows.isEmpty() ? QString() : TankChartText::Number(e.FullVolume));
    m_shown = true;
}

void frm50PointChart::cmdClose_Click() { accept(); }

// The dialog lives on the stack, and exec returns only when it is closed. The tank has to be set
// before Form_Load, which uses it for both the title and the read command.
void frm50PointChart::Open(QWidget *siteWindow, RequestEngine &engine, int tank)
{
    frm50PointChart chart(siteWindow, engine);
    chart.iTankNum = qint16(tank);
    chart.Form_Load();
    chart.exec();
}
