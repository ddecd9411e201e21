#pragma once
#include "TankWindowsFactory.h"
#include <QPoint>

class QWidget;

// The tank windows with their charts: the detail window's chart button opens the 50-point chart,
// and the chart offer of the site window opens the calibration processor's 20-point chart.
class TankChartsFactory : public TankWindowsFactory {
public:
    void open50PointChart(int tank) override;
    void offerNew20PointChart() override;
    // The delivery density window, modal beside `over` (the console reports window; null: the site window).
    void openDensity(QWidget *over);

    // The offer's question.
    static QString OfferText() { return QStringLiteral("There is a new 20-point chart available.  View?"); }

private:
    void showCommWindow();
};
