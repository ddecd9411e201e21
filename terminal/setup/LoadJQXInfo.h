#pragma once
#include <QString>
#include <QStringList>

class RequestEngine;

// The setup command batch of the setup menus and screens: one program-wide list of console
// commands, sent by the progress windows as requester 13, each command one request.
namespace LoadJQXInfo {
// A new, empty batch; clears bSetupBatchDone (bSetupBatchCommError is not changed).
void InitBatch();
void AddToBatch(const QString &command);
int BatchCount();
// Command i, from 1; empty outside the batch.
QString BatchItem(int i);
// Removes every command of the batch.
void ClearBatch();
const QStringList &Batch();
// Queues the batch on the site window's request list: each command one entry, then "++".
void Queue(RequestEngine &engine);

// A set command: display ("S") or computer ("s") format.
bool IsSetCommand(const QString &command);

// Every command of the current batch got its reply.
bool &bSetupBatchDone();
// The read progress window is loaded.
bool &bLoadingJQXInfoUp();
// A set command of the current batch was answered with the console's unknown-command reply.
bool &bSetCommandRefused();
// The read commands of the current batch that the console answered with its unknown-command
// reply: what they ask for was not sent.
QStringList &UnansweredReads();
}
