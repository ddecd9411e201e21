/*
 * Reports a decoder's stop twice: as a log warning and as an entry in the running dispatch's
 * outcome.
 */
#include "DecodeLog.h"
#include "DecodingContext.h"
#include <exception>

Q_LOGGING_CATEGORY(lcReplies, "ombrix.replies")

namespace replies {
void LogDecodeFailure(const char *decoder) noexcept
{
    const char *why = "an unknown error";
    try {
        // Rethrows the exception being handled to read its text; without one, this would end the
        // program.
        throw;
    } catch (const std::exception &e) {
        why = e.what();
    } catch (...) {
    }
    qCWarning(lcReplies, "%s stopped at a bad field or record of a reply of site %d (%s); the rest of the reply is skipped",
              decoder, int(parser::ParseSiteID()), why);
    NoteDecoderStop(decoder, why);
}
}
