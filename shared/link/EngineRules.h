#pragma once

// The rules in which the request engine of one program differs from the other's. Each program
// takes its own value; nothing changes them afterwards.
struct EngineRules {
    // Data kinds taken as custom commands: every kind without a list of its own (the poller), or
    // 101 to 150 (the site window).
    bool everyUnlistedKindCustom = false;
    // The trace and port logs start empty when the site is loaded (else they are appended to).
    bool freshLogs = false;
    // The console's unknown-command answer is not resent (else it is, as a bad reply).
    bool unknownAnswerNotResent = false;
    // The short modem dialogue of a program that polls once: no escape before the set-up command,
    // "AT" and the dial command end in CR alone, the dial follows on the fourth tick without an
    // answer, a failure answer leaves the hang-up to the program's clean-up, and the set-up and
    // dial commands become the host's status.
    bool shortModemDialogue = false;
    // The site window's rules for a native link: line errors are watched, a port or socket that
    // cannot be opened stops the timer with its own text (no redial decision), and a socket error
    // of an established link is listed and logged. Off (the poller): the failed-link step of the
    // next tick decides.
    bool siteWindowLinkRules = false;
    // Seconds without a complete reply before a request times out: normally, and while dialling.
    int replyLimit = 30;
    int diallingReplyLimit = 180;

    static EngineRules poller()
    {
        EngineRules r;
        r.everyUnlistedKindCustom = true;
        r.freshLogs = true;
        r.unknownAnswerNotResent = true;
        r.shortModemDialogue = true;
        r.replyLimit = 15;
        r.diallingReplyLimit = 90;
        return r;
    }
    static EngineRules siteWindow()
    {
        EngineRules r;
        r.siteWindowLinkRules = true;
        return r;
    }
};
