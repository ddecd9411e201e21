#pragma once

// The rules in which the request engine of one program differs from the other's. Each program
// takes its own value; nothing changes them afterwards.
struct EngineRules {
    // Data kinds taken as custom commands: every kind without a list of its own (the poller), or
    // 101 to 150 (the site window).
    bool everyUnlistedKindCustom = false;
    // Replies of the custom data kinds 101 to 150 are decoded and stored like any other (else they
    // go to their own capture file only).
    bool decodesCustomKinds = true;
    // The decoders' display flag for the replies of polling items (the poller passes True).
    bool pollingRepliesShown = false;
    // The trace and port logs start empty when the site is loaded (else they are appended to).
    bool freshLogs = false;
    // The console's unknown-command answer is not resent (else it is, as a bad reply).
    bool unknownAnswerNotResent = false;
    // A reply that fails its check is resent also when it completes on its end string alone (a
    // capture-file item, a display command); else such a reply is not resent.
    bool resendsEndStringReplies = false;
    // The short modem dialogue of a program that polls once: no escape before the set-up command,
    // "AT" and the dial command end in CR alone, the dial follows on the fourth tick without an
    // answer, a failure answer leaves the hang-up to the program's clean-up, and the set-up and
    // dial commands become the host's status.
    bool shortModemDialogue = false;
    // The site window's rules for a native link: a port or socket that cannot be opened stops the
    // timer with its own text (no redial decision), and a socket error of an established link is
    // listed and logged. Off (the poller): the failed-link step of the next tick decides.
    bool siteWindowLinkRules = false;
    // The serial line errors each program watches, by kind (break, framing, parity, overrun): the
    // port log's word and the string shown; a kind without a word is not watched.
    struct LineErrorText {
        const char *word = nullptr;
        int stringId = 0;
    };
    LineErrorText lineErrors[4];
    bool watchesLineErrors() const
    {
        for (const LineErrorText &t : lineErrors)
            if (t.word) return true;
        return false;
    }
    // Seconds without a complete reply before a request times out: normally, and while dialling.
    int replyLimit = 30;
    int diallingReplyLimit = 180;

    static EngineRules poller()
    {
        EngineRules r;
        r.everyUnlistedKindCustom = true;
        r.decodesCustomKinds = false;
        r.pollingRepliesShown = true;
        r.freshLogs = true;
        r.unknownAnswerNotResent = true;
        r.resendsEndStringReplies = true;
        r.shortModemDialogue = true;
        r.replyLimit = 15;
        r.diallingReplyLimit = 90;
        // An overrun is not among the poller's line errors.
        r.lineErrors[0] = {"BREAK", 4725};
        r.lineErrors[1] = {"FRAME", 4730};
        r.lineErrors[2] = {"PARITY", 4733};
        return r;
    }
    static EngineRules siteWindow()
    {
        EngineRules r;
        r.siteWindowLinkRules = true;
        r.lineErrors[0] = {"BREAK", 4725};
        r.lineErrors[1] = {"Frame", 4730};
        r.lineErrors[2] = {"Parity", 4733};
        r.lineErrors[3] = {"OverRun", 4731};
        return r;
    }
};
