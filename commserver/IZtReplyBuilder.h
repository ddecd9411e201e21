#pragma once
#include <QString>
#include <functional>
#include <memory>

class TMTblArchiveData;

// The console reply builder that Connect creates over the module's archive list: composes the reply
// a console would have sent for a command from the definition rows and the gathered values.
class IZtReplyBuilder {
public:
    virtual ~IZtReplyBuilder() = default;
    // interfaceType 1: M2 format, 2: computer format. Empties the archive list on success; throws.
    virtual void BuildZtResponse(const QString &command, int interfaceType, QString &reply) = 0;
};

// The builder's own unit installs its factory at start-up; without one Connect creates none and a
// console-format answer fails (no event).
namespace ZtReplyBuilders {
using Factory = std::function<std::unique_ptr<IZtReplyBuilder>(TMTblArchiveData *archiveList)>;
void setFactory(Factory factory);
std::unique_ptr<IZtReplyBuilder> create(TMTblArchiveData *archiveList);
}
