#pragma once
// Header only: the tests that show a web page link the web engine, the others do not.
#include "WebPageView.h"
#include <QElapsedTimer>
#include <QTest>
#include <QDir>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <memory>
#include <optional>

// The text of the page (or error text) the pane shows once `wanted` accepts it; the last text seen
// when `timeoutMs` passed first.
inline QString waitForPageText(const WebPageView &pane, const std::function<bool(const QString &)> &wanted,
                               int timeoutMs = 30000)
{
    QElapsedTimer clock;
    clock.start();
    QString last;
    while (clock.elapsed() < timeoutMs) {
        auto answer = std::make_shared<std::optional<QString>>();
        pane.toPlainText([answer](const QString &text) { *answer = text; });
        QTest::qWaitFor([&] { return answer->has_value(); }, 5000);
        if (answer->has_value()) {
            last = **answer;
            if (wanted(last)) return last;
        }
        QTest::qWait(50);
    }
    return last;
}

// The page's text once it contains `part`.
inline QString waitForPageText(const WebPageView &pane, const QString &part, int timeoutMs = 30000)
{
    return waitForPageText(pane, [part](const QString &t) { return t.contains(part); }, timeoutMs);
}

// On an X display (a run under xvfb-run), the window as the screen shows it, kept as
// `folder`/`name`.png; elsewhere nothing. True when a picture was kept.
inline bool keepScreenshot(QWidget &window, const QString &folder, const QString &name)
{
    if (QGuiApplication::platformName() != QLatin1String("xcb")) return false;
    QTest::qWaitForWindowExposed(&window);
    QTest::qWait(500); // the compositor's last frame
    QDir().mkpath(folder);
    return window.screen()->grabWindow(window.winId()).save(folder + QLatin1Char('/') + name + QStringLiteral(".png"));
}
