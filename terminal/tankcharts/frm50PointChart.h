#pragma once
#include <QDialog>

class QLabel;
class QPushButton;
class QTableWidget;
class RequestEngine;

// The 50-point chart of one tank, shown modally from the tank detail window's chart button: it
// reads the chart ("i63B" and the tank, requester 10) and lists the points the console reported.
// No set command exists for it here: it shows and does not write.
class frm50PointChart : public QDialog {
    Q_OBJECT
public:
    frm50PointChart(QWidget *siteWindow, RequestEngine &engine);

    // The tank whose chart is shown; set before Form_Load.
    qint16 iTankNum = 0;

    void Form_Load();
    void cmdClose_Click();

    QLabel *lblDiameter = nullptr, *lblFullVolume = nullptr;
    QTableWidget *grdChart = nullptr;
    QPushButton *cmdClose = nullptr;

    // A reply to this window's read has been decoded and shown.
    bool replyShown() const { return m_shown; }

    // Shows the chart of tank modally over the site window.
    static void Open(QWidget *siteWindow, RequestEngine &engine, int tank);

private:
    void onReply(int requestType, const QByteArray &reply);
    void FillChart();

    RequestEngine &m_engine;
    bool m_shown = false;
};
