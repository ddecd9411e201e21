#pragma once
#include "TerminalButtonBar.h"
#include "frmCustomCommands.h"
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <memory>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPrinter;
class QPushButton;
class QToolButton;
class RequestEngine;


// The raw terminal: any console command typed, picked by report label or sent by a custom
// command's button goes through the site window's request list as requester 2, and the engine
// writes the reply lines into lstTerminal. The list can be cleared, printed and copied.
class frmTerminal : public QWidget {
    Q_OBJECT
public:
    explicit frmTerminal(RequestEngine &engine, QWidget *parent = nullptr);
    ~frmTerminal() override;

    void Form_Load();
    void Form_Activate();
    void LoadTerminal();
    void LookupCommand(const QString &text, bool whateverTyped = false);
    void cmdSend_Click();
    void cmdCustCommand_Click(int index);
    void cmdPrint_Click();
    void cmdSetupCustomCommands_Click();
    void chkShowCommandButtons_Click();
    void tmrOneSecond_Timer();
    // A reply line from the request engine.
    void AddLine(const QString &line);

    QComboBox *cmbCommand = nullptr;
    QLabel *lblCommAlarm = nullptr;
    QLineEdit *txtCommand = nullptr;
    QPushButton *cmdSend = nullptr, *cmdClear = nullptr, *cmdPrint = nullptr, *cmdSetupCustomCommands = nullptr;
    QListWidget *lstTerminal = nullptr;
    QCheckBox *chkShowCommandButtons = nullptr;
    QToolButton *cmdUp = nullptr, *cmdDown = nullptr;
    QList<QPushButton *> cmdCustCommand;
    QPushButton *cmdHelp = nullptr, *cmdClose = nullptr;
    QTimer tmrOneSecond;

    bool bCommandTyped = false;
    bool bShowCustomCommands = false;
    QList<TerminalButtonBar::Entry> CustomCommandList;
    qint32 nBlinkCount = 0;
    qint16 nEnableTicks = 0;
    const TerminalButtonBar &buttonBar() const { return m_bar; }
    frmCustomCommands *customCommandEditor() const { return m_editor; }

    // Brings the site window back when the terminal closes (tankgrph.ShowCommWindow).
    std::function<void()> showCommWindow;
    // The machine's printer; null when it has none (the default asks the system).
    std::function<std::unique_ptr<QPrinter>()> printer;

protected:
    void changeEvent(QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void ApplyCharset();
    void LayoutCustomButtons();
    void ShowButtonBar();
    void showBar();
    bool listKeyPress(int key);

    RequestEngine &m_engine;
    TerminalButtonBar m_bar;
    QPointer<frmCustomCommands> m_editor;
    bool m_unloaded = false;
};
