/*
 * Shows the web application's pages in a pane and replaces a page that fails or is refused with an
 * error text. navigate creates the engine objects on first use, checks the address and loads it;
 * the outcome comes back later through the page's loading signal. The error text is itself loaded
 * into the same page, so m_showingError tells its loading signals from those of a real page.
 */
#include "WebPageView.h"
#include "LocalWebPage.h"
#include "WebApplicationOnly.h"
#include "WebEngineNetwork.h"
#include "WebEngineSandbox.h"
#include "modURL.h"
#include <QWebEngineDownloadRequest>
#include <QWebEngineLoadingInfo>
#include <QWebEngineProfile>
#include <QWebEngineSettings>
#include <QWebEngineView>

WebPageView::WebPageView(QWidget *parent)
    : QWidget(parent)
{
}

WebPageView::~WebPageView()
{
    // The page goes before its profile.
    delete m_view;
    delete m_page;
    delete m_profile;
}

void WebPageView::ensureView()
{
    if (m_view) return;
    WebEngineSandbox::configure();
    // The switches must be in the environment before the profile below starts the engine, and are
    // taken out right after it.
    WebEngineNetwork::start(modURL::WebApplicationAddress().host());
    m_profile = new QWebEngineProfile; // off the record: nothing is kept on disk; starts the engine
    WebEngineNetwork::done();
    // Set before the page exists, so that its first request already passes through the filter.
    m_profile->setUrlRequestInterceptor(new WebApplicationOnly(m_profile));
    connect(m_profile, &QWebEngineProfile::downloadRequested, this, [](QWebEngineDownloadRequest *d) { d->cancel(); });
    m_page = new LocalWebPage(m_profile);
    QWebEngineSettings *s = m_page->settings();
    s->setAttribute(QWebEngineSettings::JavascriptCanOpenWindows, false);
    s->setAttribute(QWebEngineSettings::LocalContentCanAccessFileUrls, false);
    s->setAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls, false);
    s->setAttribute(QWebEngineSettings::PluginsEnabled, false);
    // With the engine's own error page off, a failed load leaves the pane to the text from
    // showError.
    s->setAttribute(QWebEngineSettings::ErrorPageEnabled, false);
    s->setAttribute(QWebEngineSettings::DnsPrefetchEnabled, false);
    m_page->refused = [this](const QUrl &url) {
        // Not from inside the engine's navigation callback.
        QMetaObject::invokeMethod(this, [this, url] {
            showError(QStringLiteral("Not a page of the local web application: ") + url.toDisplayString());
        }, Qt::QueuedConnection);
    };
    connect(m_page, &QWebEnginePage::loadingChanged, this, [this](const QWebEngineLoadingInfo &info) {
        // The error text finishing its load must not count as a page: it reports false and leaves
        // m_error as it is.
        if (m_showingError) {
            if (info.status() != QWebEngineLoadingInfo::LoadStartedStatus) emit pageShown(false);
            return;
        }
        // A load that was stopped matches neither branch, so no signal is sent for it.
        if (info.status() == QWebEngineLoadingInfo::LoadSucceededStatus) {
            m_error.clear();
            emit pageShown(true);
        } else if (info.status() == QWebEngineLoadingInfo::LoadFailedStatus) {
            QString why = info.errorString();
            if (why.isEmpty()) why = QStringLiteral("error %1").arg(info.errorCode());
            showError(QStringLiteral("The page could not be loaded: ") + info.url().toDisplayString()
                      + QStringLiteral(" (") + why + QLatin1Char(')'));
        }
    });
    m_view = new QWebEngineView(this);
    m_view->setObjectName(QStringLiteral("webVornView"));
    m_view->setPage(m_page);
    m_view->setGeometry(rect());
    m_view->show();
}

void WebPageView::navigate(const QString &address)
{
    ensureView();
    m_address = address;
    m_error.clear();
    // Cleared before the load, or the signals of the new page would be taken for those of the last
    // error text.
    m_showingError = false;
    const QUrl url(address);
    if (!LocalWebPage::isWebApplicationPage(url)) {
        showError(QStringLiteral("Not a page of the local web application: ") + address);
        return;
    }
    m_page->load(url);
}

void WebPageView::showError(const QString &text)
{
    m_error = text;
    m_showingError = true;
    // The pass has to be given before setHtml, whose data address the page would otherwise refuse.
    // The text may contain an address from outside, hence the escaping.
    m_page->allowOwnContent();
    m_page->setHtml(QStringLiteral("<html><head><title>") + text.toHtmlEscaped() + QStringLiteral("</title></head><body><p>")
                    + text.toHtmlEscaped() + QStringLiteral("</p></body></html>"));
}

// ensureView creates the view last, so a view means that the page exists too.
QString WebPageView::title() const { return m_view ? m_page->title() : QString(); }

void WebPageView::toPlainText(const std::function<void(const QString &)> &done) const
{
    if (!m_view) {
        done(QString());
        return;
    }
    m_page->toPlainText([done](const QString &text) { done(text); });
}

void WebPageView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // No layout manages the view, so it is resized by hand here.
    if (m_view) m_view->setGeometry(rect());
}
