#pragma once
#include "EngineFixture.h"
#include "SiteCollections.h"
#include "comm.h"

// The site window's side of the collections, headless: the set-up collection lists, the model
// check and the polling pass run for real on the engine.
class CollectingHost : public RecordingHost {
public:
    RequestEngine *engine = nullptr;
    void queueSetupCollectionRequests() override
    {
        RecordingHost::queueSetupCollectionRequests();
        comm::QueueSetupCollectionRequests(*engine);
    }
    void setupChainReply(const QString &head) override { comm::SetupChainReply(*engine, head); }
    bool handleModelCheckReply(const QByteArray &piece) override { return comm::HandleModelCheckReply(*engine, piece); }
    void processPollingQueue() override { SiteCollections::ProcessPollingQueue(*engine); }
};
