// libFuzzer target over the QV reply decoder (clang build of scripts/fuzz).
#include "BmpReplyFuzz.h"
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    BmpReplyFuzz::Run(QByteArray(reinterpret_cast<const char *>(data), qsizetype(size)));
    return 0;
}
