#pragma once

// The site layer's program-wide state back at its start values, and everything below it
// (records::ResetState): the current site record, its custom alarm labels, the tank set-up
// arrays, the site's character set and the "set-up collected" flag. A program that switches to
// another site calls the reset of its top layer.
namespace site {
void ResetState();
}
