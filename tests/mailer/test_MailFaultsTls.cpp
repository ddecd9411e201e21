// The encrypted road (STARTTLS and a login through the library) at every stage, as the plain road
// is tested.
#include "MailFaultsFixture.h"

// The library path keeps the same promises stage by stage: the mark of the final dot only once the
// server's side took every byte before it, a stop within its grace at every stage, a bad line to
// the dot recorded at once, and a silence after QUIT that follows a 250 is a message sent.
TEST_F(MailFaultsTest, EveryStageOnTheEncryptedRoad)
{
    std::vector<Case> cases = {
        {"greeting, closed", fault({"--drop-at", "greeting"}), Stop::None, "", false, 0, 1, nullptr, 0, 1, 1},
        {"EHLO, closed", fault({"--drop-at", "helo"}), Stop::None, "", false, 0, 1, nullptr, 0, 1, 1},
        {"MAIL, closed", fault({"--drop-at", "mail"}), Stop::None, "", false, 0, 1, nullptr, 0, 1, 1},
        {"RCPT, closed", fault({"--drop-at", "rcpt"}), Stop::None, "", false, 0, 1, nullptr, 0, 1, 1},
        {"DATA, closed", fault({"--drop-at", "data"}), Stop::None, "", false, 0, 1, nullptr, 0, 1, 1},
        {"text, reset after 8192 bytes", fault({"--close-in-text", "8192"}), Stop::None, "", true, 0, 1, nullptr, 0, 1, 1},
        {"dot, closed after keeping it", fault({"--drop-at", "eod"}), Stop::None, "", false, 0, 1, kUnknown, 1, 1, 2},
        {"dot, closed without keeping it", fault({"--discard-at-eod"}), Stop::None, "", false, 0, 1, kUnknown, 0, 1, 1},
        {"dot, answered without a code", fault({"--bad-reply-at", "eod"}), Stop::None, "", false, 0, 1,
         "Outcome unknown: Answer to the end of the message: Hello, this is not SMTP", 1, 1, 2},
        {"dot, refused for now", fault({"--refuse-data", "451"}), Stop::None, "", true, 0, 1, nullptr, 0, 1, 1},
        {"QUIT, closed", fault({"--drop-at", "quit"}), Stop::None, "", false, 1, 0, "Sent successfully.", 1, 1, 1},
        {"QUIT, silent", fault({"--silent-at", "quit"}), Stop::None, "", false, 1, 0, "Sent successfully.", 1, 1, 1},
    };
    for (Case &c : stoppedAndKilled("EHLO, stopped", "EHLO, killed")) cases.push_back(std::move(c));
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        runCase(c, Road::Tls);
    }
    printCopies("encrypted");
}
