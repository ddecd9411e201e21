/*
 * Answers HTTP requests on loopback with canned servlet replies, then reports status lines back to
 * the caller. Bytes collect per socket until a whole head is parsed; the servlet name then picks
 * an answer from a built-in table, which an optional INI file can override. Answers wait in
 * m_pending, one queue per socket, so a delayed one holds back those behind it. Once a reply is
 * written, its status lines go out in turn, each on a new connection. Signals and timers drive all
 * this, so it needs a running event loop.
 */
#include "VornServer.h"
#include "HttpRequest.h"
#include <QTcpSocket>
#include <QPointer>
#include <QTimer>
#include <QUrlQuery>

namespace {
struct Default {
    const char *servlet;
    const char *reply;
    const char *status; // lines joined by "|"
};
// {store}, {site} and {box} stand for the request's StoreId, SiteID and the box's address.
const Default kDefaults[] = {
    {"connectorOn", "connectorOn servlet was called.\n", "JQXONLINE {store} {box}"},
    {"connectorOff", "CONNECTOROFF SERVLET WAS CALLED.", ""},
    {"KL_cfg_trigger", "KL_cfg_trigger servlet was called.", "CONFIGURATIONDATADOWNLOADED"},
    {"KL_ev_trigger", "KL_ev_trigger servlet was called.", "ALARMLOGOPERATIONALIVE|ALARMLOGDOWNLOADED"},
    {"KL_tr_trigger", "KL_tr_trigger servlet was called.", "TRANSACTIONDATAOPERATIONALIVE|TRANSACTIONDATADOWNLOADED"},
    {"ParseAlarmData", "SUCCESS", ""},
    {"ParseRegulatoryData", "SUCCESS", ""},
    {"ParseTransactionData", "ParseTransactionData was called successfully",
     "PARSETRANSACTIONDATAOPERATIONALIVE {site} 45.27|PARSETRANSACTIONDATAPARSED"},
    {"UpdateSite", "SUCCESS", ""},
    {"DelSite", "SUCCESS", ""},
    {"UnviewedAlarmsExist", "NONE", ""},
    {"SiteIsActive", "TRUE", ""},
    {"PurgeAlarmData", "SUCCESS", ""},
    {"PurgeRegulatoryData", "SUCCESS", ""},
    {"PurgeFlowData", "SUCCESS", ""},
};
}

VornServer::VornServer(const QString &behaviourFile, const QString &boxAddress, QObject *parent)
    : QObject(parent), m_boxAddress(boxAddress)
{
    if (!behaviourFile.isEmpty()) m_behaviour = std::make_unique<QSettings>(behaviourFile, QSettings::IniFormat);
    connect(&m_server, &QTcpServer::newConnection, this, &VornServer::accept);
}

bool VornServer::openRecord(const QString &path, QString *error)
{
    // No path means no recording: the file stays closed, and request() writes only while it is
    // open.
    if (path.isEmpty()) return true;
    m_record.setFileName(path);
    if (m_record.open(QIODevice::Append | QIODevice::Text)) return true;
    *error = m_record.errorString();
    return false;
}

bool VornServer::listen(quint16 port, QString *error)
{
    if (m_server.listen(QHostAddress::LocalHost, port)) return true;
    *error = m_server.errorString();
    return false;
}

void VornServer::accept()
{
    while (QTcpSocket *s = m_server.nextPendingConnection()) {
        s->setParent(this);
        connect(s, &QTcpSocket::disconnected, s, &QObject::deleteLater);
        // The queue is keyed by the socket's address, which a later socket may get again; a queue
        // left behind would mix old answers into the new connection.
        connect(s, &QObject::destroyed, this, [this, s] { m_pending.remove(s); });
        connect(s, &QTcpSocket::readyRead, this, [this, s] {
            // A head may arrive over several reads, so the unparsed rest of the last one goes in
            // front of the new bytes.
            QByteArray head = s->property("head").toByteArray() + s->readAll();
            // Without keep-alive one request a connection; with it, each complete head in turn.
            while (!s->property("answered").toBool()) {
                const HttpRequest r = HttpRequest::parse(head);
                if (r.state == HttpRequest::Incomplete)
                    break;
                if (r.state == HttpRequest::Broken) {
                    s->abort();
                    return;
                }
                head.remove(0, r.headLength);
                const int requests = s->property("requests").toInt() + 1;
                s->setProperty("requests", requests);
                // Set before request(), since flush() may run inside it and closes the socket only
                // if this is set. With keep-alive and m_closeAfter 2, the first request leaves it
                // unset; the second sets it, which also ends this loop.
                if (!m_keepAlive || (m_closeAfter > 0 && requests >= m_closeAfter)) s->setProperty("answered", true);
                request(s, r);
            }
            // request() may already have closed the socket, but deleteLater() puts off its
            // deletion to the event loop, so it still exists here.
            s->setProperty("head", head);
        });
    }
}

namespace {
// The pages of the web application (main, alarms and reports share one path): a small page
// that names the page and the site.
QByteArray pageFor(const QHash<QString, QString> &query)
{
    const QString command = query.value(QStringLiteral("Command"));
    const QString site = query.value(QStringLiteral("SiteID"));
    const QString title = (command == QLatin1String("main") ? QStringLiteral("Vorn main page")
                                                             : QStringLiteral("Vorn alarms and reports page"))
                          + (site.isEmpty() ? QString() : QStringLiteral(" site ") + site);
    const QString body = site.isEmpty() ? QStringLiteral("Dispensers of all sites") : QStringLiteral("Dispensers of site ") + site;
    return (QStringLiteral("<html><head><title>") + title.toHtmlEscaped() + QStringLiteral("</title></head><body><h1>")
            + body.toHtmlEscaped() + QStringLiteral("</h1><p>Command ") + command.toHtmlEscaped()
            + QStringLiteral("</p></body></html>")).toUtf8();
}
}

// Builds the answer in layers, later ones winning: table entry or 404, the Abort case, the
// servlet's INI group, that group's keys for the site. Placeholders are filled in last, so status
// lines from the INI file can hold them too.
VornServer::Answer VornServer::answerFor(const QString &servlet, const QHash<QString, QString> &query)
{
    Answer a;
    if (servlet == QLatin1String("main_frame.jsp")) {
        a.body = pageFor(query);
        a.contentType = "text/html; charset=utf-8";
        return a;
    }
    const Default *d = nullptr;
    for (const Default &x : kDefaults)
        if (servlet == QLatin1String(x.servlet)) d = &x;
    if (d) {
        a.body = d->reply;
        a.status = QString::fromLatin1(d->status).split(QLatin1Char('|'), Qt::SkipEmptyParts);
    } else {
        // A servlet known only to the INI file starts from here as well, so its group needs an
        // http key to answer with anything but 404.
        a.httpStatus = 404;
        a.body = "Not Found";
    }
    // An aborted parse sends no status lines, unless the INI group sets status, which is read
    // after this.
    if (servlet == QLatin1String("ParseTransactionData") && query.value(QStringLiteral("Command")) == QLatin1String("Abort"))
        a.status.clear();
    if (m_behaviour && m_behaviour->childGroups().contains(servlet)) {
        m_behaviour->beginGroup(servlet);
        if (m_behaviour->contains(QStringLiteral("reply"))) a.body = m_behaviour->value(QStringLiteral("reply")).toString().toLatin1();
        if (m_behaviour->contains(QStringLiteral("status")))
            a.status = m_behaviour->value(QStringLiteral("status")).toString().split(QLatin1Char('|'), Qt::SkipEmptyParts);
        a.httpStatus = m_behaviour->value(QStringLiteral("http"), a.httpStatus).toInt();
        a.split = m_behaviour->value(QStringLiteral("split"), false).toBool();
        a.silent = m_behaviour->value(QStringLiteral("silent"), false).toBool();
        a.delayMs = m_behaviour->value(QStringLiteral("delay"), a.delayMs).toInt();
        a.waitMs = m_behaviour->value(QStringLiteral("wait"), 0).toInt();
        // Per site (the query's SiteID): reply.<id>, http.<id>, wait.<id>.
        const QString site = query.value(QStringLiteral("SiteID"));
        if (!site.isEmpty()) {
            // A site key falls back to the servlet's own: with wait=100 and wait.7=2000, site 7
            // waits 2000 ms and the others 100.
            const QString r = QStringLiteral("reply.") + site, h = QStringLiteral("http.") + site, w = QStringLiteral("wait.") + site;
            if (m_behaviour->contains(r)) a.body = m_behaviour->value(r).toString().toLatin1();
            a.httpStatus = m_behaviour->value(h, a.httpStatus).toInt();
            a.waitMs = m_behaviour->value(w, a.waitMs).toInt();
        }
        // Back to the root, where the next call's childGroups() looks for servlet names.
        m_behaviour->endGroup();
    }
    for (QString &line : a.status) {
        line.replace(QStringLiteral("{store}"), query.value(QStringLiteral("StoreId")));
        line.replace(QStringLiteral("{site}"), query.value(QStringLiteral("SiteID")));
        line.replace(QStringLiteral("{box}"), m_boxAddress);
    }
    return a;
}

void VornServer::request(QTcpSocket *socket, const HttpRequest &r)
{
    // Recorded before the answer is chosen, so silent and unknown requests are in the file too;
    // the flush lets a reader of the file see the line at once.
    if (m_record.isOpen()) {
        m_record.write(r.target + '\n');
        m_record.flush();
    }
    const QHash<QString, QString> &query = r.query;
    const QString servlet = r.servlet();
    auto p = std::make_shared<Pending>();
    p->answer = answerFor(servlet, query);
    p->query = query;
    m_pending[socket].append(p);
    if (p->answer.silent) return; // never answered; nor is what follows on this connection
    if (p->answer.waitMs > 0) {
        // The client may hang up during the wait; the pointer is then null and there is nothing to
        // flush.
        QPointer<QTcpSocket> s = socket;
        QTimer::singleShot(p->answer.waitMs, this, [this, s, p] {
            p->ready = true;
            if (s) flush(s);
        });
        return;
    }
    p->ready = true;
    flush(socket);
}

// Sends ready answers from the front and stops at the first that is not. If A waits 500 ms and B
// behind it does not wait, B's own call sends nothing, and A's timer later sends A, then B. A
// silent answer never becomes ready, so it blocks the queue and keeps the close below from being
// reached.
void VornServer::flush(QTcpSocket *socket)
{
    auto &queue = m_pending[socket];
    while (!queue.isEmpty() && queue.first()->ready) {
        const std::shared_ptr<Pending> p = queue.takeFirst();
        answer(socket, p->answer, p->query);
    }
    // The last answer this connection takes is out: close it.
    if (queue.isEmpty() && socket->property("answered").toBool()) socket->disconnectFromHost();
}

void VornServer::answer(QTcpSocket *socket, const Answer &a, const QHash<QString, QString> &query)
{
    socket->write(httpAnswer(a.httpStatus, a.contentType, a.body, m_keepAlive));
    // A missing or non-numeric port reads as 0, and the status lines are dropped.
    const int port = query.value(QStringLiteral("OmbrixPort")).toInt();
    if (port > 0 && !a.status.isEmpty()) sendStatus(port, a.status, a.split, a.delayMs);
}

// Sends the first line after delayMs and hands the rest to a new call when that line's socket is
// destroyed, which keeps them in order. With two lines and a delay of 50, the second connection
// starts 50 ms after the first socket is gone.
void VornServer::sendStatus(int port, QStringList lines, bool split, int delayMs)
{
    QTimer::singleShot(delayMs, this, [this, port, lines, split, delayMs]() mutable {
        if (lines.isEmpty()) return;
        const QByteArray text = lines.takeFirst().toLatin1();
        auto *s = new QTcpSocket(this);
        connect(s, &QTcpSocket::disconnected, s, &QObject::deleteLater);
        // A refused connection also destroys the socket, so that line is lost but the next still
        // gets its turn.
        connect(s, &QTcpSocket::errorOccurred, s, &QObject::deleteLater);
        // The line goes out and the listener closes the connection once it has read it (a listener
        // that does not within 10 s still has the line).
        connect(s, &QTcpSocket::connected, s, [s, text, split] {
            QTimer::singleShot(10000, s, [s] { s->disconnectFromHost(); });
            // When split, a line of 8 bytes goes out as 3, 3 and 2 bytes, at 0, 40 and 80 ms after
            // connecting.
            if (!split) {
                s->write(text);
                s->flush();
                return;
            }
            // In pieces, a little apart: the listener must put them together.
            for (int i = 0, n = 0; i < text.size(); i += 3, ++n)
                QTimer::singleShot(40 * n, s, [s, piece = text.mid(i, 3)] { s->write(piece); s->flush(); });
        });
        connect(s, &QTcpSocket::readyRead, s, [s] { s->readAll(); });
        s->connectToHost(QStringLiteral("127.0.0.1"), quint16(port));
        // The next line after this one is delivered.
        connect(s, &QObject::destroyed, this, [this, port, lines, split, delayMs] {
            if (!lines.isEmpty()) sendStatus(port, lines, split, delayMs);
        });
    });
}
