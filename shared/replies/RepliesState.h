#pragma once

// The reply road's program-wide state back at its start values, and everything below it
// (storage::ResetState): the console set-up model, the live tank values and kept mass and density
// readings, the last command sent, the decoder observer and the replies queued behind a dispatch.
// A program that switches to another site calls it (never from inside a dispatch).
namespace replies {
void ResetState();
}
