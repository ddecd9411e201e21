// ombrix_s: the site manager.
#include "SiteManagerProgram.h"

int main(int argc, char **argv) { return SiteManagerProgram::run(argc, argv); }
