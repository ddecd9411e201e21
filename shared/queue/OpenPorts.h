#pragma once
#include <QtGlobal>

// Serial-port reservations shared by the programs of the suite: one [OpenPorts] row per port,
// [Open] 1 while a program holds the port. Port numbers count from 1.
namespace OpenPorts {
// Marks a port held (1) or free (0) without a test (terminal program, dial-in, station links).
// A port without a row is not changed. False when the statement failed.
bool SetPortOpen(int port, int open);
// [Open] of the port; -99 when the port has no row or the read failed (both count as held).
int IsPortOpen(int port);
// Frees every port (the site manager at start-up).
bool ClearAllPorts();

enum class Reservation { Reserved, Busy, NoRow, Failed };
// Test and mark in one statement: the port is taken only when it was free.
Reservation ReservePort(int port);
// A site's port number: its stored modem port (connection type "2") or serial port, plus 1.
int SitePortNumber(const QString &connectionType, int comPort, int modemComPort);
}

// A reservation held by this program; released only if this object took it.
class PortReservation {
public:
    PortReservation() = default;
    ~PortReservation() = default; // a reservation outlives the object only on purpose: call release()
    PortReservation(const PortReservation &) = delete;
    PortReservation &operator=(const PortReservation &) = delete;

    // Atomic test-and-set; true when this object now holds the port.
    OpenPorts::Reservation reserve(int port);
    // Marks the port held without a test (links that do not test) and remembers it as own.
    bool mark(int port);
    // Frees the port when this object holds it; does nothing otherwise.
    bool release();
    bool holds() const { return m_port > 0; }
    int port() const { return m_port; }

private:
    int m_port = 0;
};
