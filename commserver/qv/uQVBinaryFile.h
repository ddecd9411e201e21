#pragma once
#include "uNewBinaryExt.h"

// The configuration file object of a QV module: compares a newly read image with the stored
// configuration by version and signature and stores it when the event type says so.
class TQVBinaryFile : public TNewBinaryExtract {
public:
    using TNewBinaryExtract::TNewBinaryExtract;
    // The stored signature; -1 when it cannot be read.
    int StoredSignature();
    // Result: 0, 1, 2 (stored new, unchanged or newer), -1 (older) or -99 (unsupported).
    int ProcessConfig(const QByteArray &image, int lastIndex, QString &message, bool &sendFlag, int &imageSize);
    std::function<void()> OnConfigDone;
};
