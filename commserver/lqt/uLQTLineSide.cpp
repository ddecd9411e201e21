#include "uLQTLineSide.h"
#include "StringTable.h"
#include "dm_LQTCom.h"
#include "uLQTCmdCom.h"
#include "uNRVTextInterface.h"
#include "unt_StatComModule.h"

namespace {
QString text(int n) { return StringTable::text(n); }

class TLQTLineSide : public INRVLineSide {
public:
    TLQTLineSide(TStatComModule *owner, TNRVTextInterface *textInterface)
        : m_owner(owner), m_data(owner),
          m_set(owner, [textInterface](const QByteArray &line, QByteArray &reply) { textInterface->SendLQTLine(line, reply); })
    {
    }
    void SetClock() override { m_set.SetClock(QDateTime()); }
    void SetAutoDSM(bool on) override { m_set.SetAutoDSM(on); }
    void TestPumps() override { m_set.TestPumps(); }
    void ResetAlarms() override { m_set.ResetAlarms(); }
    void ExitStation() override { m_set.ExitStation(); }

    void RetrieveConfig() override
    {
        TLQT4000Config config;
        m_data.SaveVersion(m_set.GetVersion());
        m_owner->AddStatus(text(64792), stNormal);
        m_set.GetConfig(config);
        m_owner->AddStatus(text(64793), stNormal);
        m_owner->AddStatus(text(64794), stNormal);
        m_data.SaveConfig(config);
        m_owner->AddStatus(text(64795), stNormal);
    }

    void RetrieveArchives() override
    {
        // The archives are stored against the objects and the pump count of the configuration.
        TLQT4000Config config;
        m_set.GetConfig(config);
        m_data.SaveConfig(config);
        TLQT4000Archives archives;
        archives.Clear();
        m_set.GetArchives(archives);
        m_owner->AddStatus(text(64725), stNormal);
        m_data.SaveArchives(config, archives);
        m_owner->AddStatus(text(64726), stNormal);
    }

private:
    TStatComModule *m_owner;
    TdmLQTCom m_data;
    TLQT4000CmdCom m_set;
};
}

namespace uLQTLineSide {
std::unique_ptr<INRVLineSide> create(TStatComModule *owner, TNRVTextInterface *textInterface)
{
    return std::make_unique<TLQTLineSide>(owner, textInterface);
}
}
