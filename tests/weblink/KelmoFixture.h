#pragma once
#include "KelmoOwner.h"
#include "OmbrixFixture.h"
#include "VornSimProcess.h"
#include <QStringList>
#include <QTemporaryDir>
#include <memory>

// Records what the site-box module reports to its owner window.
class RecordingOwner : public KelmoOwner {
public:
    void ConnectError(const QString &text) override { errors << text; }
    void PrintListBoxText(const QString &text) override { lines << text; }
    void SetStatus(const QString &text) override { status << text; }
    void DisableTmrOneSecond() override { ++timerStops; }
    QStringList errors, lines, status;
    int timerStops = 0;
};

// The box module's state reset, the owner recording; the web application's stand-in on demand.
class KelmoTest : public OmbrixTest {
protected:
    void SetUp() override;
    void TearDown() override;
    // Starts vornsim with these behaviour-file lines; the HTTP port goes into Vorn\HTTPPort.
    void startVorn(const QStringList &behaviour = {});
    QStringList calls() const; // request targets, in order
    QString errorLog(const QString &name) const;

    RecordingOwner owner;
    QTemporaryDir dir;
    std::unique_ptr<VornSimProcess> vorn;
};
