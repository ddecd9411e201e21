#pragma once
#include <cstdint>

// The outside mail library's flat functions, as our own thin layer over libcurl: one message with
// STARTTLS and login. Texts are writable zero-terminated 8-bit texts (Latin-1), numbers 32-bit.
// The options set by the set... functions hold until the next InitOptions. 0 means success.
// One message at a time: the functions share one set of options (guarded, not per caller).
namespace Mailvex {

constexpr int lastErrorBufferSize = 512; // getLastError writes at most this many bytes, NUL included

std::int32_t InitOptions();
std::int32_t setCharset(char *charset);
std::int32_t setAuthLogin(std::int32_t on);
std::int32_t setDoStartTls(std::int32_t on); // on: STARTTLS is required, never skipped
std::int32_t setFromName(char *name);
std::int32_t setUserName(char *name);
std::int32_t setUserPass(char *password);
// Our additions: the certificates to trust (empty: the system store) and the time limits (ms):
// the connection, the send up to the end of the data, and the reply to the end of the data.
std::int32_t setCaFile(char *path);
// The Message-ID header's value, "<...@...>" (empty: a new one for each message).
std::int32_t setMessageId(char *messageId);
std::int32_t setTimeouts(std::int32_t connectMs, std::int32_t totalMs, std::int32_t dataEndMs = 0);
// What send_the_mail returns when the final "." went out (the server's side took every byte) and
// no acceptance or refusal of it was heard.
constexpr std::int32_t kOutcomeUnknown = -5;
// What send_the_mail returns when the server refused every recipient.
constexpr std::int32_t kNoRecipientAccepted = -6;
// What send_the_mail returns when the data-end callback refused: the last byte and the final "."
// were held back, nothing was delivered.
constexpr std::int32_t kMarkRefused = -7;
// What send_the_mail returns when the server's side did not take the text (in time, or before the
// line ended): nothing was delivered.
constexpr std::int32_t kTextNotTaken = -8;
// Called once, on the sending thread, once the server's side has taken every byte before the last
// one, right before the last byte of the message and the final "." are handed on; a result other
// than 0 abandons the send there. Holds until the next InitOptions.
std::int32_t setDataEndCallback(std::int32_t (*callback)(void *user), void *user);
std::int32_t isAbortRequested();
// 1: ends a send under way at once (its line is shut down), and every later one, from any thread;
// 0: sends go ahead again.
std::int32_t abortSend(std::int32_t on = 1);
// type "To", "Cc" or "Bcc"; 0 when added.
std::int32_t addAddressToList(char *address, char *type);
std::int32_t initialize_openssl(char *unused);
// from: From address; to: one more To recipient (empty: none); cc, bcc: more recipients, comma
// separated; attachment and htmlBody must be empty; domain: the EHLO domain; charsetFlag 1: 8-bit
// body; replyTo: a Reply-To header (empty: none); envelopeSender: MAIL FROM (empty: from);
// refusedLeftOut 1: a refused recipient is left out and the others get the message, 0: it fails the send.
std::int32_t send_the_mail(char *from, char *to, char *cc, char *bcc, char *subject, char *server,
                           std::int32_t port, char *domain, char *attachment, char *htmlBody, char *body,
                           std::int32_t charsetFlag, char *replyTo, char *envelopeSender,
                           std::int32_t refusedLeftOut);
// The text of the last failure, zero-terminated; the buffer must hold lastErrorBufferSize bytes.
std::int32_t getLastError(char *buffer);
// The recipients the server refused in the last send, one "address (reply)" a line, zero-terminated
// and cut to the buffer's size.
std::int32_t getRefusedRecipients(char *buffer, std::int32_t size);

} // namespace Mailvex
