#pragma once
#include <QtGlobal>

// Whether the server's side of a TCP line has taken every byte written to it, asked of the system
// through a second handle on the line's descriptor, so that the answer still holds once the socket
// object has closed its own on the server's close. Release it wherever the line is dropped: while
// it is held, the system keeps the line open.
class PeerIntake {
public:
    PeerIntake() = default;
    ~PeerIntake() { release(); }
    PeerIntake(const PeerIntake &) = delete;
    PeerIntake &operator=(const PeerIntake &) = delete;

    void watch(qintptr descriptor);
    void release();
    // True when every byte written was acknowledged and the line was closed in order or is still
    // open; false after a reset, or when the system cannot say.
    bool tookEverything() const;
    // The same for a descriptor of one's own.
    static bool tookEverything(int descriptor);
    // False once the line is reset or closed on our side (nothing more can be taken).
    static bool isOpen(int descriptor);
    // The bytes written that the system has not yet put on the line (the server's side takes no
    // more, or they are on their way out); -1 when it cannot say.
    int notYetSent() const;

private:
    int m_descriptor = -1;
};
