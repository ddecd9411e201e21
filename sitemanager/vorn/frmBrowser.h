#pragma once
#include "SiteSetupRecord.h"
#include <QRect>
#include <QWidget>
#include <functional>

class QPushButton;
class WebPageView;

// The window for a page of the web application: it keeps the page's address and shows the page
// in its browser pane above Close. It opens where the site's window was last placed (maximised when
// nothing is stored) and shows the main window again when it closes.
class frmBrowser : public QWidget {
    Q_OBJECT
public:
    explicit frmBrowser(QWidget *parent = nullptr);

    QString URL() const { return m_url; }
    void setURL(const QString &url) { m_url = url; }
    qint32 nCurrentSiteId = 0;
    SiteSetupRecord SiteRecord;

    // The window's load: captions, the site's record, the placement and the page of URL.
    void Load();
    // The stored placement in twips (pixels times 15); empty when any value is 0 or less.
    static QRect placementTwips(const SiteSetupRecord &site);
    void LayoutControls();

    WebPageView *webVorn;
    QPushButton *cmdClose;
    // Select.ShowCommWindow: the main window shown and brought to the top.
    std::function<void()> showCommWindow;

    void setVisible(bool visible) override;

protected:
    void resizeEvent(QResizeEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    QString m_url;
    bool m_maximiseWhenShown = false;
};
