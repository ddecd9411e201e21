#include "ProgramArguments.h"

namespace ProgramArguments {
QStringList of(int argc, char **argv)
{
    QStringList out;
    for (int i = 0; i < argc && argv[i]; ++i)
        out << QString::fromLocal8Bit(argv[i]);
    return out;
}
}
