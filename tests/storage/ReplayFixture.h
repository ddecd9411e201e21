#pragma once
#include "OmbrixFixture.h"
#include "ReplyBuilder.h"
#include <QFile>
#include <QProcess>
#include <memory>
#include <vector>

// An inventory reply (i201) of tanks 1..tanks at a reply date "YYMMDDHHmm".
inline QByteArray inventory(int tanks, const QByteArray &date, const QByteArray &end = ReplyBuilder::kETX)
{
    using namespace ReplyBuilder;
    QByteArray data;
    for (int t = 1; t <= tanks; ++t) {
        data += dec(t, 2) + "1" + hex(0, 4) + hex(7, 2);
        for (float v : {1000.0f * t, 990.0f * t, 500.0f, 40.5f, 0.5f, 15.25f, 12.0f})
            data += single(v);
    }
    return computer("i20100", data, end, date);
}

// Runs the real ombrix_replay in the test's world.
class Replay : public OmbrixTest {
protected:
    QString writeFile(const QString &name, const QByteArray &bytes)
    {
        const QString path = env().path(name);
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return path;
    }
    QProcess *start(const QStringList &args, const QString &locale = QString())
    {
        auto *p = new QProcess;
        m_processes.emplace_back(p);
        QStringList environment = env().processEnvironment();
        if (!locale.isEmpty()) {
            environment.removeIf([](const QString &v) { return v.startsWith(QLatin1String("LC_")) || v.startsWith(QLatin1String("LANG")); });
            environment << QStringLiteral("LC_ALL=") + locale;
        }
        environment << extraEnvironment;
        p->setEnvironment(environment);
        p->start(QStringLiteral(OMBRIX_BINARY_DIR "/bin/ombrix_replay"), args);
        EXPECT_TRUE(p->waitForStarted(10000));
        return p;
    }
    // The exit status (-1 after a crash); the lines of standard output and of standard error.
    int finish(QProcess *p, QStringList *lines = nullptr, QStringList *errors = nullptr)
    {
        EXPECT_TRUE(p->waitForFinished(60000));
        const QString out = QString::fromLatin1(p->readAllStandardOutput());
        const QString err = QString::fromLatin1(p->readAllStandardError());
        if (lines)
            *lines = out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        if (errors)
            *errors = err.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        return p->exitStatus() == QProcess::NormalExit ? p->exitCode() : -1;
    }
    // The program's error log, empty when there is none.
    QString errorLog()
    {
        QFile f(env().path(QStringLiteral("log/ombrix_replay_log.txt")));
        return f.open(QIODevice::ReadOnly) ? QString::fromLocal8Bit(f.readAll()) : QString();
    }
    std::vector<std::unique_ptr<QProcess>> m_processes;
    QStringList extraEnvironment; // more NAME=value lines for the processes started after
};
