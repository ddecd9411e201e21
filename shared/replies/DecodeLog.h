#pragma once
#include <QLoggingCategory>

// The reply road's log category: a decoder that stops at a bad field or record says so here.
Q_DECLARE_LOGGING_CATEGORY(lcReplies)

namespace replies {
// Called inside a decoder's catch block: logs the decoder, the reply's site and why it stopped
// (the field error's text), and records the stop into the running dispatch's outcome. The rest of
// the reply is skipped, what was stored stays stored.
void LogDecodeFailure(const char *decoder) noexcept;
// Records a decoder's stop into the running dispatch's outcome (none outside a dispatch).
void NoteDecoderStop(const char *decoder, const char *reason);
}
