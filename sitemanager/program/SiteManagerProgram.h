#pragma once

// The program ombrix_s: one instance per base folder, the main window and its controller, an
// orderly shutdown on SIGINT and SIGTERM. Without a display (offscreen) message boxes are written
// to standard error and take their default button.
namespace SiteManagerProgram {
int run(int argc, char **argv);
}
