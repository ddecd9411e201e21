#pragma once
#include "CoTrellonServerExIntf.h"
#include "IEventSink.h"
#include "OmbrixFixture.h"
#include "TrellonServerExMain.h"
#include <QFile>
#include <QHash>
#include <functional>
#include <memory>

// An event sink in the test: records every event and answers it (ReturnCode 0 unless the handler
// says otherwise).
class RecordingSink : public IEventSink {
public:
    struct Event {
        int dispid;
        QVariantList args;
    };
    void Invoke(int dispid, QVariantList &args) override
    {
        args.last() = 0;
        const QString key = args.value(0).toString() + '/' + args.value(1).toString() + '/' + args.value(2).toString();
        if (dispid == evWriteConfigDataStore)
            config[key] = args.at(3).toString();
        else if (dispid == evReadConfigDataStore)
            args[3] = config.value(key);
        if (handler)
            handler(dispid, args);
        events.append({dispid, args});
    }
    QList<int> dispids() const
    {
        QList<int> d;
        for (const Event &e : events)
            d << e.dispid;
        return d;
    }
    QList<int> connectStatuses() const
    {
        QList<int> s;
        for (const Event &e : events)
            if (e.dispid == evOnConnectStatus)
                s << e.args.at(0).toInt();
        return s;
    }
    std::function<void(int dispid, QVariantList &args)> handler;
    // The configuration properties the sink keeps, by "object/index/property".
    QHash<QString, QString> config;
    QList<Event> events;
};

// The server's objects in the test process, without a bus.
class ServerTest : public OmbrixTest {
protected:
    ServerTest() { openDatabase = false; }
    void SetUp() override
    {
        OmbrixTest::SetUp();
        form = std::make_unique<TfrmTrellonServerEx>();
        object = std::make_unique<CoTrellonServerExIntf>(*form);
        form->HaltServer = [this] { ++halts; };
        object->SetPause([this](int ms) { pauses << ms; });
    }
    void TearDown() override
    {
        object.reset();
        form.reset();
        OmbrixTest::TearDown();
    }
    QString readFile(const QString &rel)
    {
        QFile f(env().path(rel));
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }
    std::unique_ptr<TfrmTrellonServerEx> form;
    std::unique_ptr<CoTrellonServerExIntf> object;
    RecordingSink sink;
    int halts = 0;
    // The waits the object asked for, in ms.
    QList<int> pauses;
};
