#pragma once

// The storage layer's program-wide state back at its start values, and everything below it
// (site::ResetState): the current capture file closed, the capture owners and the follow-up
// gates. The request sink that an upper layer installed stays.
namespace storage {
void ResetState();
}
