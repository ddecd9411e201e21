#pragma once
#include "SimulatorProcess.h"
#include <QString>
#include <QStringList>
#include <memory>

// The web application's stand-in (tools/vornsim) for one test: its answers from behaviour-file
// lines, its HTTP port put into the setting Vorn\HTTPPort, and the requests it recorded.
class VornSimProcess {
public:
    // `folder` holds the behaviour and record files.
    bool start(const QString &folder, const QStringList &behaviour, QString *error, const QStringList &extraArgs = {});
    void stop() { m_process.reset(); }
    quint16 port() const { return m_process ? m_process->tcpPort() : 0; }
    // The request targets (path and query), in order.
    QStringList calls() const;
    // The servlets called, by the last part of their paths, in order.
    QStringList servlets() const;

private:
    QString m_folder;
    std::unique_ptr<SimulatorProcess> m_process;
};
