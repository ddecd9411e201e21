#pragma once
#include <QDialog>
#include <functional>

class QLabel;
class QProgressBar;

// "Still processing": shown while queued console requests are worked off before another window
// may take the link. Its close box does nothing while the engine still has requests.
class frmStillProcessingCommands : public QDialog {
    Q_OBJECT
public:
    // `stillProcessing` is the engine's bStillProcessingCommand.
    frmStillProcessingCommands(const QString &siteLabel, std::function<bool()> stillProcessing, QWidget *owner = nullptr);

    QLabel *lblAwaitingResponse = nullptr;
    QProgressBar *ProgBar = nullptr;

protected:
    void closeEvent(QCloseEvent *event) override;
    void reject() override;

private:
    std::function<bool()> m_stillProcessing;
};
