#include "Mailvex.h"
#include "MailvexMessage.h"
#include "PeerIntake.h"
#include <QByteArray>
#include <QElapsedTimer>
#include <QList>
#include <QMutex>
#include <curl/curl.h>
#include <algorithm>
#include <atomic>
#include <cctype>
#include <cstring>
#include <mutex>
#include <sys/socket.h>
#include <unistd.h>

namespace Mailvex {
namespace {

struct Recipient {
    QByteArray address;
    QByteArray type;
};

struct Options {
    QByteArray charset = "US-ASCII";
    bool authLogin = false;
    bool startTls = false;
    QByteArray fromName, userName, userPass, caFile, messageId;
    long connectMs = 30000, totalMs = 120000;
    long dataEndMs = 10 * 60 * 1000; // the wait for the reply to the end of the data
    QList<Recipient> recipients;
    std::int32_t (*dataEnd)(void *) = nullptr;
    void *dataEndUser = nullptr;
};

QMutex &lock()
{
    static QMutex m;
    return m;
}
Options &options()
{
    static Options o;
    return o;
}
QByteArray &lastError()
{
    static QByteArray e;
    return e;
}
QByteArray &lastRefused()
{
    static QByteArray r;
    return r;
}

QByteArray text(const char *p) { return p ? QByteArray(p) : QByteArray(); }

void wipe(QByteArray &secret)
{
    if (!secret.isEmpty())
        std::memset(secret.data(), 0, size_t(secret.size()));
    secret.clear();
}

std::int32_t fail(const QByteArray &why)
{
    lastError() = why;
    return -1;
}

void ensureGlobalInit()
{
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

struct Upload {
    QByteArray data;
    qsizetype pos = 0;
    std::int32_t (*dataEnd)(void *) = nullptr;
    void *dataEndUser = nullptr;
    bool marked = false;       // the data-end callback has run
    bool markRefused = false;  // it answered that the message could not be marked
    bool notTaken = false;     // the server's side took no more of the text in time
    bool lineLost = false;     // the line was reset or closed before it took the text
    bool peerTookAll = false;  // once all was handed on, the server's side took every byte
    int descriptor = -1;       // of the line
    QElapsedTimer *clock = nullptr; // of the send; the text must be taken within textMs
    qint64 textMs = 0;
    QByteArray badAnswer;      // a line without a code in answer to the end of the data
};

// The line of the send under way, for a stop from another thread: shut down there, every wait of
// the library on it ends at once. Whether the server's side had taken every byte is noted first.
struct ActiveLine {
    QMutex mutex;
    int descriptor = -1;
    bool tookAllAtStop = false;
};
ActiveLine &activeLine()
{
    static ActiveLine a;
    return a;
}

std::atomic<bool> &abortRequested()
{
    static std::atomic<bool> flag{false};
    return flag;
}

// How often the text's intake is looked at while the last byte waits.
constexpr int kIntakePollUs = 5000;

// Once the whole message is handed on: whether the server's side has taken every byte of the line
// yet, looked at while the answer is awaited and when the line closes.
void noteIntake(Upload *u)
{
    if (u->marked && u->pos == u->data.size() && !u->peerTookAll)
        u->peerTookAll = PeerIntake::tookEverything(u->descriptor);
}

int noteSocket(void *user, curl_socket_t descriptor, curlsocktype)
{
    static_cast<Upload *>(user)->descriptor = int(descriptor);
    ActiveLine &a = activeLine();
    QMutexLocker l(&a.mutex);
    a.descriptor = int(descriptor);
    a.tookAllAtStop = false;
    if (abortRequested())
        ::shutdown(int(descriptor), SHUT_RDWR);
    return CURL_SOCKOPT_OK;
}

bool isReplyLine(const QByteArray &line)
{
    return line.size() >= 3 && std::isdigit(uchar(line[0])) && std::isdigit(uchar(line[1]))
        && std::isdigit(uchar(line[2])) && (line.size() == 3 || line[3] == ' ' || line[3] == '-');
}

// The dialogue as the library runs it, read for the recipients the server refuses: each RCPT TO
// and the reply that answers it (libcurl sends them one at a time).
struct RcptWatch {
    QList<QByteArray> asked;
    QByteArray refused; // "address (reply)" lines
    int count = 0;
    Upload *upload = nullptr;
};

int watchDialogue(CURL *, curl_infotype type, char *data, size_t size, void *user)
{
    auto *w = static_cast<RcptWatch *>(user);
    Upload *u = w->upload;
    if (type == CURLINFO_HEADER_IN)
        noteIntake(u);
    const QByteArray text(data, qsizetype(size));
    for (const QByteArray &raw : text.split('\n')) {
        const QByteArray line = raw.trimmed();
        const bool dataOut = u->marked && u->pos == u->data.size();
        if (type == CURLINFO_HEADER_IN && dataOut && !line.isEmpty() && !isReplyLine(line) && u->badAnswer.isEmpty()) {
            // The library would wait on for a reply: the line is ended now (see watchPhases).
            u->badAnswer = line.left(200);
            if (u->descriptor >= 0)
                ::shutdown(u->descriptor, SHUT_RDWR);
        } else if (type == CURLINFO_HEADER_OUT && line == "QUIT" && u->descriptor >= 0) {
            // The result is known by now; the answer to QUIT is not awaited.
            ::shutdown(u->descriptor, SHUT_RDWR);
        } else if (type == CURLINFO_HEADER_OUT && line.startsWith("RCPT TO:")) {
            w->asked << line.mid(8).trimmed();
        } else if (type == CURLINFO_HEADER_IN && !w->asked.isEmpty() && line.size() >= 3
                   && (line.size() == 3 || line.at(3) == ' ')) {
            const QByteArray address = w->asked.takeFirst();
            if (line.at(0) == '4' || line.at(0) == '5') {
                w->refused += address.mid(1, address.size() - 2) + " (" + line.left(200) + ")\n";
                ++w->count;
            }
        }
    }
    return 0; // nothing else is looked at or kept: the login passes here too
}

int closeWatched(void *user, curl_socket_t descriptor)
{
    auto *u = static_cast<Upload *>(user);
    if (int(descriptor) == u->descriptor) {
        noteIntake(u);
        u->descriptor = -1;
    }
    ActiveLine &a = activeLine();
    QMutexLocker l(&a.mutex);
    if (a.descriptor == int(descriptor))
        a.descriptor = -1;
    return ::close(descriptor);
}

// The time limits by phase: the whole send up to the end of the data within totalMs, then the
// reply to the end of the data within dataEndMs. Whether the data went out is remembered.
struct Phases {
    QElapsedTimer clock;
    qint64 totalMs = 0, dataEndMs = 0;
    qint64 dataOutAt = -1;
    Upload *upload = nullptr;
};

int watchPhases(void *user, curl_off_t, curl_off_t, curl_off_t ultotal, curl_off_t ulnow)
{
    auto *p = static_cast<Phases *>(user);
    if (abortRequested() || !p->upload->badAnswer.isEmpty())
        return 1;
    noteIntake(p->upload);
    const qint64 now = p->clock.elapsed();
    if (p->dataOutAt < 0 && ultotal > 0 && ulnow >= ultotal)
        p->dataOutAt = now;
    if (p->dataOutAt < 0)
        return now > p->totalMs ? 1 : 0;
    return now - p->dataOutAt > p->dataEndMs ? 1 : 0;
}

size_t readUpload(char *buffer, size_t size, size_t count, void *user)
{
    auto *u = static_cast<Upload *>(user);
    qsizetype left = u->data.size() - u->pos;
    // The last byte, and with it the final ".", only once the server's side has taken every byte
    // before it and the callback has marked the message.
    if (left == 1 && !u->marked) {
        while (!PeerIntake::tookEverything(u->descriptor)) {
            if (abortRequested())
                return CURL_READFUNC_ABORT;
            if (!PeerIntake::isOpen(u->descriptor)) {
                u->lineLost = true;
                return CURL_READFUNC_ABORT;
            }
            if (u->clock && u->clock->elapsed() > u->textMs) {
                u->notTaken = true;
                return CURL_READFUNC_ABORT;
            }
            ::usleep(kIntakePollUs);
        }
        if (u->dataEnd && u->dataEnd(u->dataEndUser) != 0) {
            u->markRefused = true;
            return CURL_READFUNC_ABORT;
        }
        u->marked = true;
    } else if (left > 1 && !u->marked) {
        --left;
    }
    const size_t n = std::min(size * count, size_t(left));
    std::memcpy(buffer, u->data.constData() + u->pos, n);
    u->pos += qsizetype(n);
    return n;
}

QList<QByteArray> commaList(const QByteArray &list)
{
    QList<QByteArray> out;
    for (const QByteArray &part : list.split(','))
        if (!part.trimmed().isEmpty())
            out << OneLine(part).trimmed();
    return out;
}

// The URL smtp://server:port/domain, built by parts so that no text changes its shape.
bool buildUrl(CURLU *url, const QByteArray &server, std::int32_t port, const QByteArray &domain)
{
    const QByteArray portText = QByteArray::number(port);
    const QByteArray path = '/' + domain;
    return curl_url_set(url, CURLUPART_SCHEME, "smtp", 0) == CURLUE_OK
        && curl_url_set(url, CURLUPART_HOST, server.constData(), 0) == CURLUE_OK
        && curl_url_set(url, CURLUPART_PORT, portText.constData(), 0) == CURLUE_OK
        && curl_url_set(url, CURLUPART_PATH, path.constData(), CURLU_URLENCODE) == CURLUE_OK;
}

std::int32_t perform(const Options &o, const QByteArray &server, std::int32_t port, const QByteArray &domain,
                     const QByteArray &envelopeSender, const QList<QByteArray> &rcpts, const QByteArray &message,
                     bool refusedLeftOut)
{
    CURLU *url = curl_url();
    if (!url || !buildUrl(url, server, port, domain)) {
        curl_url_cleanup(url);
        return fail("Invalid server name or port: " + OneLine(server));
    }
    CURL *curl = curl_easy_init();
    if (!curl) {
        curl_url_cleanup(url);
        return fail("The mail library could not start");
    }
    char errbuf[CURL_ERROR_SIZE] = {};
    curl_slist *rcptList = nullptr;
    for (const QByteArray &r : rcpts)
        rcptList = curl_slist_append(rcptList, ('<' + r + '>').constData());
    const QByteArray from = '<' + envelopeSender + '>';
    Upload upload;
    upload.data = message;
    upload.dataEnd = o.dataEnd;
    upload.dataEndUser = o.dataEndUser;
    RcptWatch rcptWatch;
    rcptWatch.upload = &upload;

    curl_easy_setopt(curl, CURLOPT_CURLU, url);
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errbuf);
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    // One connection per message, closed (and QUIT sent) by this handle, so that its callbacks see it.
    curl_easy_setopt(curl, CURLOPT_FORBID_REUSE, 1L);
    // The dialogue goes to watchDialogue only (never to a trace: the login passes there).
    curl_easy_setopt(curl, CURLOPT_DEBUGFUNCTION, watchDialogue);
    curl_easy_setopt(curl, CURLOPT_DEBUGDATA, &rcptWatch);
    curl_easy_setopt(curl, CURLOPT_VERBOSE, 1L);
    curl_easy_setopt(curl, CURLOPT_CLOSESOCKETFUNCTION, closeWatched);
    curl_easy_setopt(curl, CURLOPT_CLOSESOCKETDATA, &upload);
    curl_easy_setopt(curl, CURLOPT_SOCKOPTFUNCTION, noteSocket);
    curl_easy_setopt(curl, CURLOPT_SOCKOPTDATA, &upload);
    curl_easy_setopt(curl, CURLOPT_USE_SSL, long(o.startTls ? CURLUSESSL_ALL : CURLUSESSL_NONE));
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!o.caFile.isEmpty())
        curl_easy_setopt(curl, CURLOPT_CAINFO, o.caFile.constData());
    if (o.authLogin) {
        curl_easy_setopt(curl, CURLOPT_USERNAME, o.userName.constData());
        curl_easy_setopt(curl, CURLOPT_PASSWORD, o.userPass.constData());
    }
    curl_easy_setopt(curl, CURLOPT_MAIL_FROM, from.constData());
    curl_easy_setopt(curl, CURLOPT_MAIL_RCPT, rcptList);
    curl_easy_setopt(curl, CURLOPT_MAIL_RCPT_ALLLOWFAILS, refusedLeftOut ? 1L : 0L);
    curl_easy_setopt(curl, CURLOPT_READFUNCTION, readUpload);
    curl_easy_setopt(curl, CURLOPT_READDATA, &upload);
    curl_easy_setopt(curl, CURLOPT_UPLOAD, 1L);
    curl_easy_setopt(curl, CURLOPT_INFILESIZE_LARGE, curl_off_t(message.size()));
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, o.connectMs);
    // Each reply may take as long as the end of the data's; the phases are held to their own
    // limits by watchPhases, the whole send to both together.
    Phases phases;
    phases.totalMs = o.totalMs;
    phases.dataEndMs = o.dataEndMs;
    phases.upload = &upload;
    upload.clock = &phases.clock;
    upload.textMs = o.totalMs;
    curl_easy_setopt(curl, CURLOPT_SERVER_RESPONSE_TIMEOUT, long((o.dataEndMs + 999) / 1000));
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, o.totalMs + o.dataEndMs);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, watchPhases);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &phases);
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    phases.clock.start();

    const CURLcode rc = curl_easy_perform(curl);
    long response = 0;
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &response);
    curl_easy_setopt(curl, CURLOPT_PASSWORD, ""); // the copy inside libcurl goes with the handle
    curl_easy_cleanup(curl); // closes the line: closeWatched notes whether the server's side took it all
    lastRefused() = rcptWatch.refused;
    bool tookAllAtStop = false;
    {
        ActiveLine &a = activeLine();
        QMutexLocker l(&a.mutex);
        tookAllAtStop = a.tookAllAtStop;
        a.tookAllAtStop = false;
    }
    // The final "." went out whole and was neither accepted nor refused.
    const bool handedAll = upload.marked && upload.pos == upload.data.size();
    const bool dataOut = handedAll && (upload.peerTookAll || tookAllAtStop || !upload.badAnswer.isEmpty());
    const bool unknown = rc != CURLE_OK && dataOut && !(response >= 400 && response < 600);
    curl_slist_free_all(rcptList);
    curl_url_cleanup(url);
    if (rc == CURLE_OK)
        return 0;
    if (upload.markRefused) {
        lastError() = "The end of the message was held back: it could not be marked as going out";
        return kMarkRefused;
    }
    if (upload.lineLost) {
        lastError() = "The connection closed before the end of the message was written; the message was not delivered.";
        return kTextNotTaken;
    }
    if (upload.notTaken) {
        lastError() = "The message could not be written in time; it was not delivered.";
        return kTextNotTaken;
    }
    if (!upload.badAnswer.isEmpty() && dataOut) {
        lastError() = "Answer to the end of the message: " + upload.badAnswer;
        return kOutcomeUnknown;
    }
    if (!rcpts.isEmpty() && rcptWatch.count == rcpts.size()) {
        lastError() = "Every recipient was refused";
        return kNoRecipientAccepted;
    }
    QByteArray why = errbuf[0] ? QByteArray(errbuf) : QByteArray(curl_easy_strerror(rc));
    if (unknown)
        why = "No reply to the end of the message: " + why;
    else if (response > 0)
        why += " (server reply " + QByteArray::number(response) + ')';
    lastError() = why;
    return unknown ? kOutcomeUnknown : std::int32_t(rc);
}
} // namespace

std::int32_t InitOptions()
{
    QMutexLocker l(&lock());
    wipe(options().userPass);
    options() = Options();
    return 0;
}

std::int32_t setCharset(char *charset)
{
    QMutexLocker l(&lock());
    options().charset = OneLine(text(charset)).trimmed();
    return 0;
}

std::int32_t setAuthLogin(std::int32_t on)
{
    QMutexLocker l(&lock());
    options().authLogin = on != 0;
    return 0;
}

std::int32_t setDoStartTls(std::int32_t on)
{
    QMutexLocker l(&lock());
    options().startTls = on != 0;
    return 0;
}

std::int32_t setFromName(char *name)
{
    QMutexLocker l(&lock());
    options().fromName = text(name);
    return 0;
}

std::int32_t setUserName(char *name)
{
    QMutexLocker l(&lock());
    options().userName = text(name);
    return 0;
}

std::int32_t setUserPass(char *password)
{
    QMutexLocker l(&lock());
    wipe(options().userPass);
    options().userPass = text(password);
    return 0;
}

std::int32_t setCaFile(char *path)
{
    QMutexLocker l(&lock());
    options().caFile = text(path);
    return 0;
}

std::int32_t setMessageId(char *messageId)
{
    QMutexLocker l(&lock());
    options().messageId = OneLine(text(messageId)).trimmed();
    return 0;
}

std::int32_t setTimeouts(std::int32_t connectMs, std::int32_t totalMs, std::int32_t dataEndMs)
{
    QMutexLocker l(&lock());
    options().connectMs = connectMs > 0 ? connectMs : 30000;
    options().totalMs = totalMs > 0 ? totalMs : 120000;
    options().dataEndMs = dataEndMs > 0 ? dataEndMs : 10 * 60 * 1000;
    return 0;
}

std::int32_t abortSend(std::int32_t on)
{
    abortRequested() = on != 0;
    if (on != 0) {
        ActiveLine &a = activeLine();
        QMutexLocker l(&a.mutex);
        if (a.descriptor >= 0) {
            a.tookAllAtStop = PeerIntake::tookEverything(a.descriptor);
            ::shutdown(a.descriptor, SHUT_RDWR);
        }
    }
    return 0;
}

std::int32_t isAbortRequested() { return abortRequested() ? 1 : 0; }

std::int32_t setDataEndCallback(std::int32_t (*callback)(void *user), void *user)
{
    QMutexLocker l(&lock());
    options().dataEnd = callback;
    options().dataEndUser = user;
    return 0;
}

std::int32_t addAddressToList(char *address, char *type)
{
    QMutexLocker l(&lock());
    const QByteArray a = OneLine(text(address)).trimmed();
    const QByteArray t = text(type).trimmed().toLower();
    if (a.isEmpty() || (t != "to" && t != "cc" && t != "bcc"))
        return -1;
    options().recipients.append({a, t});
    return 0;
}

std::int32_t initialize_openssl(char *)
{
    ensureGlobalInit();
    return 0;
}

std::int32_t send_the_mail(char *from, char *to, char *cc, char *bcc, char *subject, char *server,
                           std::int32_t port, char *domain, char *attachment, char *htmlBody, char *body,
                           std::int32_t charsetFlag, char *replyTo, char *envelopeSender,
                           std::int32_t refusedLeftOut)
{
    ensureGlobalInit();
    QMutexLocker l(&lock());
    lastRefused().clear();
    Options &o = options();
    const QByteArray fromAddress = OneLine(text(from)).trimmed();
    const QByteArray serverName = OneLine(text(server)).trimmed();
    if (!text(attachment).isEmpty() || !text(htmlBody).isEmpty())
        return fail("Attachments and HTML bodies are not supported");
    if (serverName.isEmpty())
        return fail("No mail server given");
    if (port < 1 || port > 65535)
        return fail("Invalid port number: " + QByteArray::number(port));
    if (fromAddress.isEmpty())
        return fail("No sender address given");
    if (o.authLogin && !o.startTls)
        return fail("A login without STARTTLS is refused");

    MimeParts parts;
    parts.fromName = o.fromName;
    parts.fromAddress = fromAddress;
    parts.subject = text(subject);
    parts.charset = o.charset.isEmpty() ? QByteArray("US-ASCII") : o.charset;
    parts.eightBit = charsetFlag != 0;
    parts.body = text(body);
    parts.replyTo = OneLine(text(replyTo)).trimmed();
    parts.messageIdDomain = OneLine(text(domain)).trimmed();
    parts.messageId = o.messageId;
    QList<QByteArray> rcpts;
    auto add = [&](const QByteArray &address, const QByteArray &type) {
        if (address.isEmpty() || rcpts.contains(address))
            return;
        rcpts << address;
        if (type == "to")
            parts.to << address;
        else if (type == "cc")
            parts.cc << address;
    };
    for (const Recipient &r : o.recipients)
        add(r.address, r.type);
    add(OneLine(text(to)).trimmed(), "to");
    for (const QByteArray &a : commaList(text(cc)))
        add(a, "cc");
    for (const QByteArray &a : commaList(text(bcc)))
        add(a, "bcc");
    if (rcpts.isEmpty())
        return fail("No recipients given");

    QByteArray sender = OneLine(text(envelopeSender)).trimmed();
    if (sender.isEmpty())
        sender = fromAddress;
    const std::int32_t rc = perform(o, serverName, port, OneLine(text(domain)).trimmed(), sender, rcpts,
                                    BuildMimeMessage(parts), refusedLeftOut != 0);
    wipe(o.userPass);
    return rc;
}

namespace {
// A zero-terminated copy of `text` into the caller's buffer of `size` bytes, cut to fit.
std::int32_t copyOut(const QByteArray &text, char *buffer, std::int32_t size)
{
    if (!buffer || size < 1)
        return -1;
    const size_t n = std::min(size_t(text.size()), size_t(size - 1));
    std::memcpy(buffer, text.constData(), n);
    buffer[n] = '\0';
    return 0;
}
}

std::int32_t getRefusedRecipients(char *buffer, std::int32_t size)
{
    QMutexLocker l(&lock());
    return copyOut(lastRefused(), buffer, size);
}

std::int32_t getLastError(char *buffer)
{
    QMutexLocker l(&lock());
    return copyOut(lastError(), buffer, lastErrorBufferSize);
}

} // namespace Mailvex
