#include "JQXInfoProgress.h"
#include "SiteWindow.h"

// The request engine's calls for requester 13 go to the progress window that is loaded.
bool SiteWindow::batchReadWindowUp() const { return SetupProgress::readWindowUp(); }
void SiteWindow::batchReceivedResponse(bool readWindow) { SetupProgress::receivedResponse(readWindow); }
void SiteWindow::batchCommError(bool readWindow) { SetupProgress::commError(readWindow); }
