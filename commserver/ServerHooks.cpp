// The points where later units plug into the server's frame.
#include "IZtReplyBuilder.h"
#include "uDeviceSetup.h"

namespace {
// Built on first use, so units may install their factory during static initialization without
// depending on link order.
ZtReplyBuilders::Factory &builderFactory()
{
    static ZtReplyBuilders::Factory f;
    return f;
}
ModemLookup::Finder &modemFinder()
{
    static ModemLookup::Finder f;
    return f;
}
}

namespace ZtReplyBuilders {
void setFactory(Factory factory) { builderFactory() = std::move(factory); }
std::unique_ptr<IZtReplyBuilder> create(TMTblArchiveData *archiveList)
{
    return builderFactory() ? builderFactory()(archiveList) : nullptr;
}
}

namespace ModemLookup {
void setFinder(Finder finder) { modemFinder() = std::move(finder); }
std::optional<int> portOf(const QString &modelName)
{
    // With no finder installed the answer is the same as for an unknown model, so callers cannot
    // tell the two apart.
    return modemFinder() ? modemFinder()(modelName) : std::nullopt;
}
}
