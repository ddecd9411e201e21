#pragma once

// Qt WebEngine's sandbox: on, unless the program runs as root, where Chromium refuses to start
// with it. Call before the first page is made; later calls change nothing.
namespace WebEngineSandbox {
// True when the sandbox is off for this process (root, or the environment already turned it off).
bool configure();
}
