/*
 * Settles which of two console families is on the line from a reply taken while bModelCheckPending
 * is set. A reply that contradicts the stored type empties the queue, saves the corrected type and
 * queues that family's opening lists; one that agrees only takes the head off. Either way the
 * pending flag drops, and later pieces are left to the caller.
 */
#include "RequestEngine.h"
#include "RequestType.h"
#include "SiteSetupRecord.h"
#include "comm.h"
#include "dbutil.h"

namespace comm {
// The probe "i90700" tells a console of the JQX-M6/M8 family from one of the JQX-M5 family: the
// stored type is corrected and the collection starts again for it.
bool HandleModelCheckReply(RequestEngine &engine, const QByteArray &received)
{
    RequestEngineState &s = engine.state();
    if (!s.bModelCheckPending) return false;
    SiteSetupRecord &site = CurrentSite();
    const bool m8Type = site.EquipmentType == QLatin1String("4") || site.EquipmentType == QLatin1String("E");
    const bool probeAnswer = received.contains("i90700");
    const bool refused = received.contains("9999FF1B");
    if (probeAnswer && !m8Type) {
        // Emptied first because addRequests appends: the other family's commands would otherwise
        // go out ahead of the new lists.
        engine.clearRequestList();
        s.bModelCheckFoundM8 = true;
        // Only the first six characters count: a version starting "342001" gives type 4, any
        // other, an empty one included, gives E.
        site.EquipmentType = site.SoftwareVersion.left(6) == QLatin1String("342001") ? QStringLiteral("4") : QStringLiteral("E");
        site.deriveFromEquipmentType();
        dbutil::SaveEquipmentType();
        engine.addRequests(RequestType::Setup, QStringLiteral("i53100&&i87100&&i53700&&i53800&&i90700"));
        if (!site.QuickConnect) {
            engine.addRequests(RequestType::Setup, QStringLiteral("i50201&&i50202&&i50203&&i50204"));
            engine.addRequests(RequestType::Setup, QStringLiteral("i50205&&i50206&&i50207&&i50208"));
        }
    } else if (m8Type && refused) {
        engine.clearRequestList();
        s.bModelCheckFoundM5 = true;
        site.EquipmentType = QStringLiteral("1");
        site.deriveFromEquipmentType();
        dbutil::SaveEquipmentType();
        engine.addRequests(RequestType::Setup, QStringLiteral("i53100&&i53799&&i53899&&i90200"));
        if (!site.QuickConnect) engine.addRequests(RequestType::Setup, QStringLiteral("i50201&&i50202&&i50203&&i50204"));
    } else if (refused || (m8Type && probeAnswer)) {
        // A type 1 console that refuses, or a type 4 console that answers, confirms the stored
        // type, so the lists already queued go on.
        engine.queue().removeHead();
    } else {
        // any other text: dropped, the check stays pending
        s.bRequestInProcess = false;
        return true;
    }
    s.bModelCheckPending = false;
    s.bRequestInProcess = false;
    return true;
}
}
