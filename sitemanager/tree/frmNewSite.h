#pragma once
#include <QDialog>

class QCheckBox;
class QLabel;
class QPushButton;

// The hint shown after a site was added: connect to it and collect its data. Closing it stores
// whether it is shown again (System\ShowNewSite).
class frmNewSite : public QDialog {
    Q_OBJECT
public:
    explicit frmNewSite(QWidget *parent = nullptr);
    QCheckBox *chkNotAgain;
    QLabel *LabelNewSiteInfo;
    QPushButton *cmdClose;
    bool showAgain() const;

    void done(int result) override;
};
