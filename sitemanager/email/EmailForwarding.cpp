/*
 * Sends new alarms of the site that dialled in to the e-mail sender on each timer tick. A run
 * marks repeated alarms, selects the unsent ones, leaves out those still held back, and pushes the
 * rest in documents of limited length, oldest first. Alarms the sender could not store stay unsent
 * and wait longer after each refusal. The steps of a run share one Retry, and when its attempts
 * are used up the run switches the timer off. The timer runs only while it is both enabled and has
 * an interval above 0.
 */
#include "EmailForwarding.h"
#include "Clock.h"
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
// The waits of an alarm the sender could not store before it is offered again, after its first,
// second, ... refusal; the last one repeats.
constexpr qint64 kHoldBackMs[] = {5000, 10000, 20000, 40000, 60000};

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
        // The count belongs to the Retry object, not to one step, so all steps that share it draw
        // on the same ten. After four failures while selecting rows, five more are tolerated and
        // the sixth ends the run; a success does not reset the count.
        if (++m_failures >= kAttempts) {
            ErrorReport::report(f, kModule, m_function);
            return false;
        }
        OmbrixADODB::RetryPause();
    }
}

AlarmForwarding::AlarmForwarding()
{
    // The timer is not started here, and an interval of 0 keeps it stopped even when it is
    // switched on, until SetSendAlarmsToEmailTimerInterval gives a real one.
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
    // The size is checked before the conversion to an integer, where a huge or infinite value
    // would be undefined. Text such as "abc" is reported and gives 7 seconds.
    if (!ok || !std::isfinite(value) || std::fabs(value) > 2147483647.0) {
        ErrorReport::report(failure(QStringLiteral("Ombrix"), 13, QStringLiteral("Type mismatch")), kModule,
                            QStringLiteral("GetNewAlarmsToEmailTimerValue"));
        return kDefaultInterval;
    }
    // In the default rounding mode halves go to the even number: "2.5" gives 2000 ms and "20.5"
    // still 20000 ms. "0.5" rounds to 0 and "25" is too large, and both give 7000 ms without a
    // report.
    const qint64 seconds = qint64(std::nearbyint(value));
    return seconds >= 1 && seconds <= 20 ? qint32(seconds * 1000) : kDefaultInterval;
}

void AlarmForwarding::SetSendAlarmsToEmailTimerInterval(qint32 ms)
{
    // Starting a timer that already runs begins its wait again, so each call here puts the next
    // run off by a full interval.
    sendAlarmsToEmailTimer.setInterval(qMax(ms, 0));
    // A timer without interval does not fire.
    if (!m_timerEnabled || ms <= 0)
        sendAlarmsToEmailTimer.stop();
    else
        sendAlarmsToEmailTimer.start();
}

void AlarmForwarding::ToggleSendAlarmsToEmailTimer(bool on)
{
    // Remembered even when there is no interval yet, so that setting one later starts the timer.
    // Switching on a timer that already runs leaves its current wait alone.
    m_timerEnabled = on;
    if (!on)
        sendAlarmsToEmailTimer.stop();
    else if (!sendAlarmsToEmailTimer.isActive() && sendAlarmsToEmailTimer.interval() > 0)
        sendAlarmsToEmailTimer.start();
}

void AlarmForwarding::onTimer()
{
    // The flag sits in the shared state, so a tick that comes during a run is dropped, not queued;
    // the next one picks up whatever is left.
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
    // Has its own count, so failures here do not shorten the attempts of the sending run. The
    // result is not used: when marking fails for good, that is reported and the alarms are still
    // sent.
    Retry retry(QStringLiteral("CheckForDuplicateAlarms"));
    retry.step([&](ErrorReport::Failure &f) { return EmailForwardingRows::MarkRepeatedCurrentAlarms(site, f); });
}

bool AlarmForwarding::PushAlarmToEmailEngine(const QString &xml, bool &taken, QList<qint32> &notStored,
                                             ErrorReport::Failure &f)
{
    ISenderApi *engine = EmailEngine::object();
    // A missing sender object counts as a failed attempt like a broken call, so it is tried again
    // until the attempts run out.
    if (!engine) {
        f = failure(QStringLiteral("Ombrix"), 91, QStringLiteral("Object variable or With block variable not set"));
        return false;
    }
    const ISenderApi::Answer answer = engine->PushAlarm(xml);
    if (answer.failed) {
        f = failure(EmailEngine::kProgId, -2147023174, answer.error);
        return false;
    }
    // True as the return value says that the sender answered, not that it accepted: a refusal
    // comes back through `taken` and `notStored` and uses up no attempt.
    taken = answer.value != EmailEngine::EmailRetStatFailed();
    notStored = answer.notStored;
    return true;
}

void AlarmForwarding::holdBack(qint64 id, qint32 siteId)
{
    HeldBack &h = m_heldBack[id];
    h.siteId = siteId;
    ++h.refusals;
    // The first refusal takes entry 0 and waits 5 seconds, the third waits 20. From the fifth on
    // the index stays at 4, so a seventh refusal waits 60 seconds as well.
    const int step = qMin(h.refusals, int(std::size(kHoldBackMs))) - 1;
    h.nextOfferMs = Clock::monotonicMsecs() + kHoldBackMs[step];
}

void AlarmForwarding::forgetHeldBack(qint32 siteId, const QSet<qint64> &unsent)
{
    // Drops the entries of this site whose alarm is no longer unsent, so the table does not keep
    // growing. Other sites' entries stay, because `unsent` says nothing about them.
    for (auto it = m_heldBack.begin(); it != m_heldBack.end();)
        it = it->siteId == siteId && !unsent.contains(it.key()) ? m_heldBack.erase(it) : std::next(it);
}

bool AlarmForwarding::PushRows(MailDocuments::AlarmEvents doc, QList<qint64> ids, Retry &retry)
{
    const qint32 site = doc.siteID.toInt();
    // Position i in `ids` and in the document's alarms is the same alarm, so both lists must
    // shrink together. A pass either returns or removes at least one alarm, which is what ends the
    // loop.
    while (!ids.isEmpty()) {
        const QString xml = MailDocuments::WriteAlarmEvents(doc);
        bool taken = false;
        QList<qint32> notStored;
        if (!retry.step([&](ErrorReport::Failure &f) { return PushAlarmToEmailEngine(xml, taken, notStored, f); }))
            return false;
        // Taken: stored whole. Refused without names: not to be offered again (e-mail is off).
        if (taken || notStored.isEmpty()) {
            EmailForwardingRows::MarkRows(ids, taken ? SentToEmailEngine::kPushed : SentToEmailEngine::kRefused);
            for (const qint64 id : ids)
                m_heldBack.remove(id);
            return true;
        }
        // Nothing of the document was stored: the alarms the database refused keep 0 and wait; the
        // others are offered again at once without them.
        std::sort(notStored.begin(), notStored.end(), std::greater<>());
        // Positions are removed from the highest down, so the lower ones stay valid: for 1 and 3
        // out of four alarms, the fourth goes first, then the second. A position named twice would
        // otherwise take out the neighbour that moved into its place.
        notStored.erase(std::unique(notStored.begin(), notStored.end()), notStored.end());
        const qsizetype before = ids.size();
        for (const qint32 at : notStored)
            if (at >= 0 && at < ids.size()) {
                holdBack(ids.takeAt(at), site);
                doc.alarms.removeAt(at);
            }
        if (ids.size() == before) { // names that fit no alarm: all of them wait
            for (const qint64 id : ids)
                holdBack(id, site);
            return true;
        }
    }
    // Reached when each alarm left was held back one by one. That is no failure, so the caller
    // goes on with the next document.
    return true;
}

void AlarmForwarding::SendNewAlarmsToEmailEngine()
{
    // 0: the latest call matched no site, so there is no site to serve.
    const qint32 site = m_state ? m_state->DialInSiteID : 0;
    if (site <= 0)
        return;
    // Comes before the selection, which therefore sees the marks it sets.
    CheckForDuplicateAlarms();

    Retry retry(QStringLiteral("SendNewAlarmsToEmailEngine"));
    // After this no tick comes until someone switches the timer on again.
    const auto giveUp = [this] { ToggleSendAlarmsToEmailTimer(false); };
    QList<EmailForwardingRows::Row> rows;
    if (!retry.step([&](ErrorReport::Failure &f) { return EmailForwardingRows::SelectUnsentActive(site, rows, f); }))
        return giveUp();
    QSet<qint64> unsent;
    for (const EmailForwardingRows::Row &row : rows)
        unsent.insert(row.id);
    // Uses the full selection, before the waiting rows are taken out below. With the shortened
    // list their entries would be erased and the waits would start again at 5 seconds.
    forgetHeldBack(site, unsent);
    // Rows held back wait for their time; the others go now.
    const qint64 now = Clock::monotonicMsecs();
    rows.removeIf([&](const EmailForwardingRows::Row &row) {
        const auto held = m_heldBack.constFind(row.id);
        return held != m_heldBack.constEnd() && held->nextOfferMs > now;
    });
    if (rows.isEmpty())
        return;

    MailDocuments::AlarmEvents doc;
    doc.siteID = QString::number(rows.first().siteId);
    doc.groupID = rows.first().groupId;
    QList<qint64> ids;
    // All alarms are filled in before the first push, so a row that cannot be read ends the run
    // with nothing sent.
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
        // Walks from the last part to the first. With parts of 3 and 2 rows, `end` goes from 5 to
        // 3 and sends rows 3 and 4, then to 0 and sends rows 0 to 2. When a push gives up, the
        // parts already sent keep their marks.
        end -= part->count;
        MailDocuments::AlarmEvents partDoc{doc.siteID, doc.groupID, doc.alarms.mid(end, part->count)};
        // Only the rows in the document get its mark: a row stored meanwhile keeps 0 for the next run.
        if (!PushRows(std::move(partDoc), ids.mid(end, part->count), retry))
            return giveUp();
    }
    // Reached after all parts were handled; a run that gave up or had no row due has returned
    // earlier and leaves these rows to a later one.
    EmailForwardingRows::MarkInactiveNeverSend(site);
}
