#include "EmailForwarding.h"
#include "EmailEngine.h"
#include "EmailForwardingRows.h"
#include "MailDocuments.h"
#include "OmbrixADODB.h"
#include "RequestXml.h"
#include "SettingsStore.h"
#include "SiteManagerSettings.h"
#include "SiteManagerState.h"
#include <QLocale>
#include <algorithm>
#include <cmath>
#include <functional>

namespace {
const QString kModule = QStringLiteral("frmSiteSelection");
constexpr int kAttempts = 10;
constexpr qint32 kDefaultInterval = 7000;

ErrorReport::Failure failure(const QString &source, qint64 number, const QString &description)
{
    ErrorReport::Failure f;
    f.source = source;
    f.number = number;
    f.description = description;
    return f;
}
}

bool AlarmForwarding::Retry::step(const std::function<bool(ErrorReport::Failure &)> &attempt)
{
    for (;;) {
        ErrorReport::Failure f;
        if (attempt(f))
            return true;
        if (++m_failures >= kAttempts) {
            ErrorReport::report(f, kModule, m_function);
            return false;
        }
        OmbrixADODB::RetryPause();
    }
}

AlarmForwarding::AlarmForwarding()
{
    sendAlarmsToEmailTimer.setInterval(0);
    connect(&sendAlarmsToEmailTimer, &QTimer::timeout, this, &AlarmForwarding::onTimer);
}

AlarmForwarding::~AlarmForwarding() { EmailEngine::Release(); }

void AlarmForwarding::ConnectToEmailEngine() { EmailEngine::ConnectToEmailEngine(); }

qint32 AlarmForwarding::GetNewAlarmsToEmailTimerValue()
{
    // A value that is there is taken as it stands; only an empty or missing one becomes "7".
    const QString stored = SettingsStore::GetSetting(SettingsStore::kApp, QStringLiteral("Email"), QStringLiteral("NewAlarmsTimerDelaySecs"));
    const QString text = stored.isEmpty() ? General::GetNewAlarmsTimerDelaySecs() : stored;
    bool ok = false;
    const double value = QLocale::c().toDouble(text.trimmed(), &ok);
    if (!ok || !std::isfinite(value) || std::fabs(value) > 2147483647.0) {
        ErrorReport::report(failure(QStringLiteral("Ombrix"), 13, QStringLiteral("Type mismatch")), kModule,
                            QStringLiteral("GetNewAlarmsToEmailTimerValue"));
        return kDefaultInterval;
    }
    const qint64 seconds = qint64(std::nearbyint(value));
    return seconds >= 1 && seconds <= 20 ? qint32(seconds * 1000) : kDefaultInterval;
}

void AlarmForwarding::SetSendAlarmsToEmailTimerInterval(qint32 ms)
{
    sendAlarmsToEmailTimer.setInterval(qMax(ms, 0));
    // A timer without interval does not fire.
    if (!m_timerEnabled || ms <= 0)
        sendAlarmsToEmailTimer.stop();
    else
        sendAlarmsToEmailTimer.start();
}

void AlarmForwarding::ToggleSendAlarmsToEmailTimer(bool on)
{
    m_timerEnabled = on;
    if (!on)
        sendAlarmsToEmailTimer.stop();
    else if (!sendAlarmsToEmailTimer.isActive() && sendAlarmsToEmailTimer.interval() > 0)
        sendAlarmsToEmailTimer.start();
}

void AlarmForwarding::onTimer()
{
    if (!m_state || m_state->SendingAlarmsToEmail)
        return;
    m_state->SendingAlarmsToEmail = true;
    SendNewAlarmsToEmailEngine();
    m_state->SendingAlarmsToEmail = false;
}

void AlarmForwarding::CheckForDuplicateAlarms()
{
    const qint32 site = m_state ? m_state->DialInSiteID : 0;
    if (site <= 0)
        return;
    Retry retry(QStringLiteral("CheckForDuplicateAlarms"));
    retry.step([&](ErrorReport::Failure &f) { return EmailForwardingRows::MarkRepeatedCurrentAlarms(site, f); });
}

bool AlarmForwarding::PushAlarmToEmailEngine(const QString &xml, bool &taken, QList<qint32> &notStored,
                                             ErrorReport::Failure &f)
{
    ISenderApi *engine = EmailEngine::object();
    if (!engine) {
        f = failure(QStringLiteral("Ombrix"), 91, QStringLiteral("Object variable or With block variable not set"));
        return false;
    }
    const ISenderApi::Answer answer = engine->PushAlarm(xml);
    if (answer.failed) {
        f = failure(EmailEngine::kProgId, -2147023174, answer.error);
        return false;
    }
    taken = answer.value != EmailEngine::EmailRetStatFailed();
    notStored = answer.notStored;
    return true;
}

void AlarmForwarding::SendNewAlarmsToEmailEngine()
{
    // 0: the latest call matched no site, so there is no site to serve.
    const qint32 site = m_state ? m_state->DialInSiteID : 0;
    if (site <= 0)
        return;
    CheckForDuplicateAlarms();

    Retry retry(QStringLiteral("SendNewAlarmsToEmailEngine"));
    const auto giveUp = [this] { ToggleSendAlarmsToEmailTimer(false); };
    QList<EmailForwardingRows::Row> rows;
    if (!retry.step([&](ErrorReport::Failure &f) { return EmailForwardingRows::SelectUnsentActive(site, rows, f); }))
        return giveUp();
    if (rows.isEmpty())
        return;

    MailDocuments::AlarmEvents doc;
    doc.siteID = QString::number(rows.first().siteId);
    doc.groupID = rows.first().groupId;
    QList<qint64> ids;
    for (const EmailForwardingRows::Row &row : rows) {
        MailDocuments::AlarmEvent alarm;
        if (!retry.step([&](ErrorReport::Failure &f) { return EmailForwardingRows::FillAlarm(row, alarm, f); }))
            return giveUp();
        doc.alarms.append(alarm);
        ids.append(row.id);
    }
    // Documents the sender accepts, each newest first as the rows are; the oldest go first.
    const QList<MailDocuments::AlarmEventsPart> parts = MailDocuments::WriteAlarmEventsParts(doc, RequestXml::kMaxLength);
    qsizetype end = ids.size();
    for (auto part = parts.crbegin(); part != parts.crend(); ++part) {
        end -= part->count;
        QList<qint64> partIds = ids.mid(end, part->count);
        bool taken = false;
        QList<qint32> notStored;
        if (!retry.step([&](ErrorReport::Failure &f) { return PushAlarmToEmailEngine(part->xml, taken, notStored, f); }))
            return giveUp();
        // An alarm the sender could not store keeps 0: the next run offers it again.
        if (taken) {
            std::sort(notStored.begin(), notStored.end(), std::greater<>());
            notStored.erase(std::unique(notStored.begin(), notStored.end()), notStored.end());
            for (const qint32 at : notStored)
                if (at >= 0 && at < partIds.size())
                    partIds.removeAt(at);
        }
        // Only the rows in the document get its mark: a row stored meanwhile keeps 0 for the next run.
        EmailForwardingRows::MarkRows(partIds, taken ? SentToEmailEngine::kPushed : SentToEmailEngine::kRefused);
    }
    EmailForwardingRows::MarkInactiveNeverSend(site);
}
