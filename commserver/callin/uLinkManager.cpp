/*
 * Runs the external link manager as a child process and turns its output lines into status
 * callbacks. Changing the auto-answer mode is a full restart: the old process is stopped, the
 * setting is saved, and a new process is started with the mode on its command line.
 */
#include "uLinkManager.h"
#include "SettingsStore.h"
#include "uExceptions.h"
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>

namespace {
const QString kSection = QStringLiteral("SLTALink");

class TProcessLinkManager : public ILinkManager {
public:
    ~TProcessLinkManager() override { stop(); }

    void SetAutoAnswer(bool on) override
    {
        try {
            // A failed stop throws here, so the setting is then not saved and the program is not
            // started again.
            stop();
            SettingsStore::SaveSetting(SettingsStore::kApp, kSection, QStringLiteral("AutoAnswer"), on ? QStringLiteral("1") : QStringLiteral("0"));
            start(on);
        } catch (const Exception &e) {
            throw Exception(QStringLiteral("Error attempting to set the SLTA autoanswer mode [unt_SLTALink.SLTALinkManagerSetAutoAnswer]")
                            + QLatin1Char('\r') + e.Message());
        }
    }

private:
    void stop()
    {
        if (!m_process)
            return;
        m_process->terminate();
        if (!m_process->waitForFinished(10000)) {
            m_process->kill();
            m_process->waitForFinished(1000);
            // Dropping the process before the throw lets the next SetAutoAnswer go straight on to
            // starting a new one.
            m_process.reset();
            throw Exception(QStringLiteral("Could not shut down the SLTA Link Manager.\rThe SLTALink Manager seems to be hung in memory."));
        }
        m_process.reset();
    }

    void start(bool on)
    {
        const QString path = SettingsStore::GetSetting(SettingsStore::kApp, kSection, QStringLiteral("ProgramPath"));
        if (path.isEmpty())
            throw Exception(QStringLiteral("Error starting SLTALink manager.\rNo program path is set."));
        m_process = std::make_unique<QProcess>();
        m_process->setWorkingDirectory(QFileInfo(path).absolutePath());
        m_process->setProcessChannelMode(QProcess::SeparateChannels);
        m_process->setStandardErrorFile(QProcess::nullDevice());
        QObject::connect(m_process.get(), &QProcess::readyReadStandardOutput, m_process.get(), [this] { readStatus(); });
        m_process->start(path, {QStringLiteral("--auto-answer"), on ? QStringLiteral("1") : QStringLiteral("0")});
        if (!m_process->waitForStarted(5000)) {
            // The text must be copied first, because the reset deletes the process that holds it.
            const QString why = m_process->errorString();
            m_process.reset();
            throw Exception(QStringLiteral("Error starting SLTALink manager.") + QLatin1Char('\r') + why);
        }
    }

    void readStatus()
    {
        // Takes whole lines; a partial line stays buffered until its end arrives. The line "1 Site
        // 12" gives status 1 with the text "Site 12", and a bare "8" gives status 8 with an empty
        // text. A line that does not begin with a number from 0 to 255 is dropped.
        while (m_process && m_process->canReadLine()) {
            const QString line = QString::fromLatin1(m_process->readLine()).trimmed();
            const int blank = int(line.indexOf(QLatin1Char(' ')));
            bool ok = false;
            const int status = line.left(blank < 0 ? line.size() : blank).toInt(&ok);
            if (ok && status >= 0 && status <= 255 && OnStatus)
                OnStatus(status, blank < 0 ? QString() : line.mid(blank + 1).left(255));
        }
    }

    std::unique_ptr<QProcess> m_process;
};
}

namespace uLinkManager {
std::unique_ptr<ILinkManager> createProcess() { return std::make_unique<TProcessLinkManager>(); }
}
