/*
 * Resets the site state first, then this layer's own, writing start values through the references
 * that the owner and gate functions return.
 */
#include "StorageState.h"
#include "CaptureFile.h"
#include "CaptureFiles.h"
#include "FollowUpRequests.h"
#include "SiteState.h"

namespace storage {
void ResetState()
{
    site::ResetState();
    CaptureFile::Close();
    CaptureFiles::LineTestCaptureOwner() = 0;
    CaptureFiles::SensorCaptureOwner() = 0;
    dbutil::TwoWireFollowUpQueued() = false;
    dbutil::ThreeWireFollowUpQueued() = false;
    dbutil::ZorvFollowUpQueued() = false;
}
}
