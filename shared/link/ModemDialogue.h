#pragma once
#include <QString>

class EngineCore;

// The AT dialogue of a modem site on its serial port: escape and reset, one set-up command, the
// dial command, then the modem's result lines until CONNECT or a failure that ends the attempt.
// The set-up and dial commands go through the request queue as requester 5; "+++", "AT" CR LF
// and the hang-up steps are written straight to the port.
class ModemDialogue {
public:
    explicit ModemDialogue(EngineCore &engine) : m_engine(engine) {}

    // The modem branch of the link initialisation (link state 1).
    void initialize();
    void clearComm();
    void dialModem();
    // A numeric or a text result line; true when the link is up.
    bool testModemConnectedNum(int code);
    bool parseModemResponse(const QString &line);
    void hangUpModem();
    // One tick in link state 1: the dial follows five ticks after the set-up command.
    void setupTick();

    // "AT" + the site's Modem Init (trimmed) or the setting's set-up string.
    static QString setupCommand();
    // "ATD" + T or P + prefix + "," + number + postfix.
    static QString dialCommand();

    int carrierSpeed() const { return m_carrierSpeed; }

private:
    // The short dialogue of the engine's rules (a program that polls once).
    bool shortDialogue() const;
    void failure(int stringId, const QString &procedure);
    void linkUp(int speed);

    EngineCore &m_engine;
    int m_carrierSpeed = 0;
    int m_startTicks = 0;
};
