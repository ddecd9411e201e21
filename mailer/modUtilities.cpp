/*
 * Keeps the activity log as one bounded text, mirrors it in the sender window, switches that
 * window's timers and cleans text for SQL. Log writes go through AppendSenderLogText, which
 * changes the buffer first and then the window. Without a window the log still grows, while the
 * timer setters do nothing.
 */
#include "modUtilities.h"
#include "Clock.h"
#include "GeneralSettings.h"
#include "clsEmailOptions.h"
#include "frmSenderView.h"
#include <QLocale>
#include <QLoggingCategory>
#include <QPointer>
#include <QTimer>

// Each log line also goes to this category (off unless QT_LOGGING_RULES enables its info level).
Q_LOGGING_CATEGORY(lcSenderLog, "ombrix.mailer", QtWarningMsg)

namespace modUtilities {
namespace {
QString &buffer()
{
    static QString text;
    return text;
}
// A QPointer turns null by itself when the window is destroyed, so senderView() never returns a
// dangling pointer.
QPointer<frmSenderView> &view()
{
    static QPointer<frmSenderView> v;
    return v;
}
}

void setSenderView(frmSenderView *v) { view() = v; }
frmSenderView *senderView() { return view().data(); }

void WriteSenderLog(const QString &text, bool asLine)
{
    if (asLine)
        qCInfo(lcSenderLog).noquote() << text;
    AppendSenderLogText(asLine ? text + QStringLiteral("\r\n") : text);
}

void AppendSenderLogText(const QString &text)
{
    QString &b = buffer();
    b += text;
    // Cutting below the limit leaves room, so that not every append cuts. At 10150 characters, 100
    // more make 10250, over 10200: the last 10000 stay and the window is redrawn whole. The next
    // 200 characters are then simply added.
    const bool trimmed = b.size() > kLogLimit;
    if (trimmed)
        b = b.right(kLogKeep);
    // The window takes only the new text unless the start was cut.
    if (frmSenderView *v = senderView())
        trimmed ? v->showLog(b) : v->appendLog(text);
}

void ClearSenderLog()
{
    if (frmSenderView *v = senderView())
        v->showLog(QString());
    ResetSenderLogText();
}

void ResetSenderLogText() { buffer().clear(); }
QString SenderLogText() { return buffer(); }

QString TimeText()
{
    QString form = QLocale::system().timeFormat(QLocale::LongFormat);
    // In a Qt time format "t" stands for the time zone; "h:mm:ss AP t" becomes "h:mm:ss AP" once
    // trimmed.
    form.remove(QLatin1Char('t'));
    return QLocale::system().toString(Clock::now().time(), form.trimmed());
}

void EnableRetriesTimer(bool enabled)
{
    frmSenderView *v = senderView();
    const int interval = v ? v->retriesTimer.interval() : 0;
    // The retry interval counts timer ticks: 5 with a timer of 60000 ms gives 300 seconds. Without
    // a window the rate is logged as 0.
    const double rate = General::numericValue(gEmailOptions().RetryInterval()) * interval / 1000.0;
    WriteSenderLog((enabled ? QStringLiteral("Retries Timer Started: ") : QStringLiteral("Retries Timer Stopped: "))
                       + TimeText() + QStringLiteral(" Rate: ") + QString::number(rate, 'g', 15)
                       + QStringLiteral(" Seconds."),
                   true);
    if (v)
        enabled ? v->retriesTimer.start() : v->retriesTimer.stop();
}

void SetRetriesTimerInterval(qint32 ms)
{
    // The interval is kept only in the timer, so a value set before the window exists is lost.
    if (frmSenderView *v = senderView())
        v->retriesTimer.setInterval(ms);
}

void EnableNewAlarmTimer(bool enabled)
{
    if (frmSenderView *v = senderView())
        enabled ? v->newAlarmTimer.start() : v->newAlarmTimer.stop();
}

void SetNewAlarmTimerInterval(qint32 ms)
{
    if (frmSenderView *v = senderView())
        v->newAlarmTimer.setInterval(ms);
}

QString NormaliseText(const QString &text)
{
    QString t = text;
    // Each character gives one blank, so a CR LF leaves two; blanks inside the text are not
    // merged.
    for (QChar c : {QChar(u'"'), QChar(u'\r'), QChar(u'\n')})
        t.replace(c, QLatin1Char(' '));
    // Only blanks are trimmed, as the cleaned text has no other line breaks.
    qsizetype from = 0, to = t.size();
    while (from < to && t.at(from) == QLatin1Char(' '))
        ++from;
    while (to > from && t.at(to - 1) == QLatin1Char(' '))
        --to;
    return t.mid(from, to - from);
}

QString PrepareForSQL(const QString &text)
{
    QString t = text;
    for (QChar c : {QChar(u'"'), QChar(u'\r'), QChar(u'\n')})
        t.replace(c, QLatin1Char(' '));
    // Must run once per value: O'Neil becomes O''Neil, and a second pass would double the quotes
    // again.
    t.replace(QStringLiteral("'"), QStringLiteral("''"));
    return NormaliseText(t);
}
}
