/*
 * Keeps one process-wide factory, empty until set; a later set replaces it.
 */
#include "IEmailProcessor.h"

namespace EmailProcessorRegistry {
namespace {
EmailProcessorFactory &current()
{
    // Built on first use, so static initialisers elsewhere can already set it.
    static EmailProcessorFactory f;
    return f;
}
}
void setFactory(EmailProcessorFactory factory) { current() = std::move(factory); }
const EmailProcessorFactory &factory() { return current(); }
}
