#pragma once
#include "DemoAnswers.h"
#include "Link.h"
#include "RequestAnswerer.h"
#include <memory>

class RequestEngine;

// Demo mode of the site window: every request of the engine answered from the stored replies of
// the demo folder and fed into its reply path, as if a console had sent it.
class DemoRequestAnswerer : public RequestAnswerer {
public:
    explicit DemoRequestAnswerer(RequestEngine &engine, QString folder = defaultFolder());
    QByteArray answer(const QByteArray &request) override;
    DemoAnswers &answers() { return m_answers; }
    // The program's folder + "demo".
    static QString defaultFolder();

private:
    RequestEngine &m_engine;
    DemoAnswers m_answers;
    bool m_loaded = false;
};

// The link of a demo site: opens at once and sends nothing (no console is reached).
class DemoLink : public Link {
    Q_OBJECT
public:
    using Link::Link;
    void open() override;
    void close() override;
    bool write(const QByteArray &) override { return true; }
    LinkStatus status() const override { return m_status; }
    static LinkFactory factory();

private:
    LinkStatus m_status = LinkStatus::Closed;
};
