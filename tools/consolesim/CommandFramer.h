#pragma once
#include <QByteArray>
#include <functional>

// Cuts the bytes a client sends into console commands: SOH opens a frame, CR closes it; bytes
// outside a frame are ignored; ESC alone aborts. A frame longer than kMaxFrame is dropped.
class CommandFramer {
public:
    static constexpr int kMaxFrame = 4096;
    std::function<void(const QByteArray &frame)> onFrame; // the bytes between SOH and CR
    std::function<void()> onAbort;

    void feed(const QByteArray &bytes);
    void reset();
    // Without CR: a new SOH ends the frame before it, and flush() ends the frame in progress.
    void setCrOptional(bool on) { m_crOptional = on; }
    void flush();
    bool inFrame() const { return m_inFrame; }

private:
    bool m_crOptional = false;
    QByteArray m_frame;
    bool m_inFrame = false;
};
