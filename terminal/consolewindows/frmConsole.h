#pragma once
#include "FrontPanelDisplay.h"
#include <QWidget>
#include <QMap>
#include <QTimer>
#include <functional>

class QFrame;
class QLabel;
class QPushButton;
class RequestEngine;

// The console's front panel worked from the desk: the two display lines with the console's
// cursor, the ALARM, WARNING and POWER lamps and the 24 keys. Every key click and the display poll
// of each second go through the site window's request list as requester 1; the engine hands every
// requester-1 reply to ProcessResponse. The logic of the display is FrontPanelDisplay.
class frmConsole : public QWidget {
    Q_OBJECT
public:
    explicit frmConsole(RequestEngine &engine, QWidget *parent = nullptr);

    void Form_Load();
    void ProcessResponse(const QByteArray &reply);
    void tmrOneSecond_Timer();
    // Clicks of a key picture, by its control name (picAlarm, pic5, ...).
    void Key_Click(const QString &control);

    QLabel *lblLine1 = nullptr, *lblLine2 = nullptr;
    QFrame *fraLeftHandKeys = nullptr, *fraRightHandKeys = nullptr;
    QMap<QString, QLabel *> keys; // the 24 key pictures by control name
    QLabel *picAlarmLED = nullptr, *picWarningLED = nullptr, *picPowerLED = nullptr;
    QLabel *lblAlarmLED = nullptr, *lblWarningLED = nullptr, *lblPowerLED = nullptr;
    QLabel *lblCommAlarm = nullptr;
    QPushButton *cmdHelp = nullptr, *cmdClose = nullptr;
    QTimer tmrOneSecond;

    const FrontPanelDisplay &display() const { return m_display; }
    // The picture (1-based) a key or lamp shows.
    static int pictureOf(const QLabel *picture);

    // The panel's frame at that place, taken once and whole on the screen; the user cannot move it.
    void placeAt(const QPoint &topLeft);

    // Brings the site window back when the panel closes (tankgrph.ShowCommWindow).
    std::function<void()> showCommWindow;

protected:
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void SetDisplayCharset();
    void showDisplay();
    void showPicture(QLabel *picture, int index, bool lamp);

    RequestEngine &m_engine;
    FrontPanelDisplay m_display;
    bool m_unloaded = false;
    QString m_doubleClicked; // the key whose double click ends with the next release
};
