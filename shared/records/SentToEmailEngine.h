#pragma once

// The marks of [Alarm Data].[Sent To Email Engine]: whether a row has been handed to the e-mail
// sender. The writers store every new row with kNotYet; screening, forwarding and the converter
// set the others.
namespace SentToEmailEngine {
enum Mark {
    kNotYet = 0,  // not yet handed on
    kPushed = 1,  // PushAlarm took it
    kRefused = 2, // PushAlarm refused it; never offered again
    kNever = 3,   // never to be handed on
};
}
