#pragma once
#include <QUrl>
#include <QWidget>
#include <functional>

class LocalWebPage;
class QWebEngineProfile;
class QWebEngineView;

// The browser pane (webVorn) of a window that shows the local web application's pages. The web
// engine starts with the first address opened, so a window that never shows a page never starts
// it. A page that cannot be loaded, or an address outside the web application, is shown as a text
// in the pane.
class WebPageView : public QWidget {
    Q_OBJECT
public:
    explicit WebPageView(QWidget *parent = nullptr);
    ~WebPageView() override;

    // Opens the address (the text modURL built).
    void navigate(const QString &address);
    // The address last asked for.
    QString address() const { return m_address; }
    // The shown page's title ("" before any page).
    QString title() const;
    // The text of the shown page, to `done` (empty before any page).
    void toPlainText(const std::function<void(const QString &)> &done) const;
    // The error shown in place of the page, empty while a page is shown.
    QString errorText() const { return m_error; }
    // The engine view, once an address was opened.
    QWebEngineView *view() const { return m_view; }

signals:
    // A page or the error text in its place is shown.
    void pageShown(bool ok);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void ensureView();
    void showError(const QString &text);

    QString m_address, m_error;
    QWebEngineProfile *m_profile = nullptr;
    QWebEngineView *m_view = nullptr;
    LocalWebPage *m_page = nullptr;
    bool m_showingError = false;
};
