#pragma once
#include <QString>

class RequestEngine;

// The set-up collection of a console when its link comes up, and the small tables the link code
// uses. Every list is queued with requester 4 through the engine's AddRequests (which applies the
// site's command filters and splits at "&&"); a list ending in "&&&&" leaves the end-of-collection
// marker.
namespace comm {
void QueueSetupCollectionRequests(RequestEngine &engine);
void QueueJQXM5SetupRequests(RequestEngine &engine);
void QueueJQXM8SetupRequests(RequestEngine &engine);
void QueueJQXM1SetupRequests(RequestEngine &engine);
// After a handled reply to the head request while the set-up collection runs: the next list of
// the chain ("i902" answered, or the last command of the first list).
void SetupChainReply(RequestEngine &engine, const QString &head);
// The model check: true when it took the piece (the piece is then not processed).
bool HandleModelCheckReply(RequestEngine &engine, const QByteArray &received);

// The numeric value of the leading number of the site's software version ("25B" gives 25).
int VersionValue(const QString &softwareVersion);

int GetServerEquipmentType(const QString &typeCode);
QString GetConnectErrorText(int code);
QString GetConnectStatusText(int status);
}
