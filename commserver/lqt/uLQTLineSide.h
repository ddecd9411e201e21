#pragma once
#include "uNRVLineSide.h"

// The NRV 9000's line side (an LQT 4000) driven by the LQT 4000 command set over the NRV text
// interface's raw line; what it reads is stored by the LQT data module.
namespace uLQTLineSide {
std::unique_ptr<INRVLineSide> create(TStatComModule *owner, TNRVTextInterface *textInterface);
}
