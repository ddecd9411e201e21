#pragma once
#include <QDateTime>
#include <QDialog>
#include <QTimer>

class QGroupBox;
class QLabel;

// The splash window: the product picture and the version text, shown once at the end of the main
// window's load; it unloads itself after more than three whole seconds, or at the first click.
class frmSplash : public QDialog {
    Q_OBJECT
public:
    explicit frmSplash(QWidget *parent = nullptr);
    QDateTime LoadTime;
    QLabel *lblVersionText() const { return m_lblVersionText; }
    // One event of the life timer (public so that tests drive it at a set clock).
    void onLifeTimer();

protected:
    void mousePressEvent(QMouseEvent *event) override;

private:
    QGroupBox *m_fraSplash;
    QLabel *m_imgKelmo;
    QLabel *m_lblVersionText;
    QTimer tmrLifeTimer;
};
