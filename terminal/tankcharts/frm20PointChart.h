#pragma once
#include <QDialog>
#include <functional>

class QLabel;
class QListWidget;
class QPushButton;

// The calibration processor's new 20-point chart of the site, opened by the chart offer over the
// hidden site window: the result file's name and its lines. Closing hands the site window back.
class frm20PointChart : public QDialog {
    Q_OBJECT
public:
    frm20PointChart(QWidget *siteWindow, const QString &file);

    void Form_Load();
    void cmdClose_Click();

    QLabel *lblFile = nullptr;
    QListWidget *lstChart = nullptr;
    QPushButton *cmdClose = nullptr;

    // Runs once when the window closes (the site window's ShowCommWindow).
    std::function<void()> onClosed;

protected:
    void closeEvent(QCloseEvent *event) override;
    void done(int result) override;

private:
    void handBack();
    QString m_file;
    bool m_handedBack = false;
};
