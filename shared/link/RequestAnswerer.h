#pragma once
#include <QByteArray>

// Answers the engine's requests in place of a link (the terminal program's demo build). The
// answer goes into the engine's reply path as if the link had received it; it may be empty.
class RequestAnswerer {
public:
    virtual ~RequestAnswerer() = default;
    virtual QByteArray answer(const QByteArray &request) = 0;
};
