/*
 * Translates enumeration values into their names by using the number as an index into a fixed
 * list. Each list must therefore keep the order of its enumeration in the header, without gaps.
 */
#include "uServConnectionDefs.h"
#include <QStringList>

namespace {
// The range check gives an empty string for a number outside the list, such as one cast from a raw
// byte.
QString pick(const QStringList &names, int v) { return v >= 0 && v < names.size() ? names.at(v) : QString(); }
}

namespace uServConnectionDefs {
QString Name(TConnectStatus v)
{
    static const QStringList n{"csConnecting", "csOnline", "csAborting", "csOffline"};
    return pick(n, v);
}

QString Name(TClientConnectStatus v)
{
    // ccBusy is 9 and its name stands at index 9; a member inserted in only one of the two places
    // would shift all later names.
    static const QStringList n{"ccAborted", "ccInvalidParameter", "ccRetrying", "ccDialing",
                               "ccInitializingModem", "ccConnecting", "ccCarrierDetect",
                               "ccProtocolConnect", "ccConnected", "ccBusy", "ccTimedOut", "ccNoAnswer",
                               "ccDisconnected", "ccSocketError", "ccResourceInUse", "ccNoDialTone",
                               "ccInvalidResource", "ccAlreadyConnected", "ccHeartBeat"};
    return pick(n, v);
}

QString Name(TTaskStatus v)
{
    static const QStringList n{"tsConnecting", "tsInitializing", "tsDialing", "tsVerifying",
                               "tsConfiguring", "tsDiscovering", "tsIdle", "tsFetchingConfig",
                               "tsSendingConfig", "tsFetchingArchive", "tsFetchingData", "tsSendingData",
                               "tsFetchingTables", "tsBinding", "tsLoading", "tsRestoringNode",
                               "tsWinking", "tsRemoving", "tsLoadingApplication", "tsDisconnecting"};
    return pick(n, v);
}

QString Name(TStatusType v)
{
    static const QStringList n{"stConnect", "stNormal", "stBold", "stError", "stWarning", "stVerbose", "stDebug"};
    return pick(n, v);
}

QString ParityName(quint8 parity)
{
    // Takes a plain byte, so values above 4 can arrive; they give an empty string.
    static const QStringList n{"pNone", "pOdd", "pEven", "pMark", "pSpace"};
    return pick(n, parity);
}
}
