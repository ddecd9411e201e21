/*
 * Creates the line side through a replaceable factory; setting an empty factory brings the default
 * back.
 */
#include "uNRVLineSide.h"
#include "uLQTLineSide.h"

namespace {
uNRVLineSide::Factory &factory()
{
    // Built on first use, so setFactory may run during static initialisation.
    static uNRVLineSide::Factory f;
    return f;
}
}

namespace uNRVLineSide {
void setFactory(Factory f) { factory() = std::move(f); }

std::unique_ptr<INRVLineSide> create(TStatComModule *owner, TNRVTextInterface *textInterface)
{
    if (factory())
        return factory()(owner, textInterface);
    return uLQTLineSide::create(owner, textInterface);
}
}
