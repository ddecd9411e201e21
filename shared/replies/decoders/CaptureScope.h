#pragma once
#include "CaptureFile.h"
#include "CaptureFiles.h"
#include "DecodingContext.h"

namespace decoders {

// A decoder's capture file: created anew (or, for the shared line leak and sensor files, opened by
// their owner rule) in storage modes 2 and 3, and closed when the decoder returns, also after an
// error.
class CaptureScope {
public:
    enum Rule { New, LineTest, Sensor };
    explicit CaptureScope(const QString &kind) { open(New, kind, 0); }
    CaptureScope(Rule rule, int marker) { open(rule, QString(), marker); }
    ~CaptureScope()
    {
        if (m_open) CaptureFile::Close();
    }
    CaptureScope(const CaptureScope &) = delete;
    CaptureScope &operator=(const CaptureScope &) = delete;

private:
    void open(Rule rule, const QString &kind, int marker)
    {
        if (!parser::context().storesCaptureLines()) return;
        switch (rule) {
        case New: m_open = CaptureFiles::OpenNew(kind); break;
        case LineTest: m_open = CaptureFiles::OpenLineTestFile(marker); break;
        case Sensor: m_open = CaptureFiles::OpenSensorFile(marker); break;
        }
    }
    bool m_open = false;
};

}
