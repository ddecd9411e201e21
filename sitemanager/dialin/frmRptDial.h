#pragma once
#include <QWidget>

class QLabel;
class QPushButton;

// The dial-in status box: which site has called in and when. Modeless, without owner; closing
// it does not end the call. The callers show it through Load() and set its texts.
class frmRptDial : public QWidget {
    Q_OBJECT
public:
    // The box, created when it is not loaded, its texts set for CurrentSite, shown.
    // `captionMessage` is the string-table message whose part before "/" is the caption.
    static frmRptDial *Load(int captionMessage = 929);
    static frmRptDial *loaded(); // null when not loaded
    static void Unload();

    // The caption rule: the part of the text before its first "/", else "Dial-In".
    static QString captionFrom(const QString &message);

    QLabel *lblSite, *lblSiteName, *TimeLabel;
    QPushButton *cmdClose;

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    frmRptDial();
    ~frmRptDial() override;
    void fill(int captionMessage, bool loading);
};
