#pragma once
#include "DialInFixture.h"
#include "OneNotice.h"
#include "SiteManagerFakes.h"
#include "VornAlarmService.h"
#include "VornServlets.h"
#include <memory>

// The web application's notice port as the site manager runs it (the alarm service over the dial-in
// service), listening on a free port, with the notices it handled and the refreshes of the alarm
// marks counted.
class VornNoticeTest : public DialInTest {
protected:
    void SetUp() override
    {
        DialInTest::SetUp();
        makeService();
        state.tLocalIP = QStringLiteral("127.0.0.1");
        servlets = std::make_unique<VornServlets>(state);
        alarm = std::make_unique<VornAlarmService>(*service, state, *servlets, [this] { ++marks; });
        noticePort = SiteManagerFakes::freePort();
        alarm->setNoticePort(noticePort);
        VornAlarmService::setParsePauseMs(50);
        QObject::connect(&alarm->wskAlarmListener, &VornListener::received, [this] { ++handled; });
        alarm->InitializeAlarmListener();
        ASSERT_EQ(alarm->wskAlarmListener.port(), noticePort);
    }
    void TearDown() override
    {
        alarm.reset();
        servlets.reset();
        VornAlarmService::setParsePauseMs(5000);
        VornAlarmService::setSimulatedConsolePort(VornAlarmService::kSimulatedConsolePort);
        DialInTest::TearDown();
    }
    // Sends a notice on its own connection, without waiting (works inside a parse's wait too).
    void sendLater(const QByteArray &text, const QHostAddress &from = QHostAddress())
    {
        OneNotice::sendLater(from.isNull() ? QHostAddress(QHostAddress::LocalHost) : from, noticePort, text, 10000, from);
    }
    bool waitFor(const std::function<bool()> &done, int ms = 10000) { return tickUntil(done, ms, 300); }
    // Sends and waits until the notice was handled.
    bool notice(const QByteArray &text)
    {
        const int before = handled;
        sendLater(text);
        return waitFor([&] { return handled > before; });
    }

    std::unique_ptr<VornServlets> servlets;
    std::unique_ptr<VornAlarmService> alarm;
    quint16 noticePort = 0;
    int handled = 0;
    int marks = 0;
};
