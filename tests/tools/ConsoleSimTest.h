#pragma once
#include "ConsoleFixtures.h"
#include "ConsoleLine.h"
#include "SimulatorProcess.h"
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

// A console simulator of the test's own, with its fixture folder and record file, and a line to
// it over TCP or its pseudo-terminal.
class ConsoleSimTest : public ::testing::Test {
protected:
    QString fixtures() const { return m_dir.filePath(QStringLiteral("fixtures")); }
    QString recordPath() const { return m_dir.filePath(QStringLiteral("record.txt")); }

    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        ASSERT_TRUE(QDir().mkpath(fixtures()));
    }

    void reply(const QByteArray &command, const QByteArray &bytes, int ask = 0)
    {
        ASSERT_TRUE(ConsoleFixtures::writeReply(fixtures(), command, bytes, ask));
    }
    void behaviour(const QByteArray &command, const QByteArray &text, int ask = 0)
    {
        ASSERT_TRUE(ConsoleFixtures::writeBehaviour(fixtures(), command, text, ask));
    }

    // Starts the console with both lines and the record file.
    void startConsole(const QStringList &extra = {})
    {
        sim = std::make_unique<SimulatorProcess>(QStringLiteral("consolesim"));
        QStringList args{QStringLiteral("--port"), QStringLiteral("0"), QStringLiteral("--pty"),
                         QStringLiteral("--fixtures"), fixtures(), QStringLiteral("--record"), recordPath()};
        ASSERT_TRUE(sim->start(args + extra)) << sim->errorText().toStdString();
        ASSERT_NE(sim->tcpPort(), 0);
        ASSERT_FALSE(sim->ptyPath().isEmpty());
    }

    std::unique_ptr<ConsoleLine> openLine(bool overPty)
    {
        auto line = overPty ? ConsoleLine::pty(sim->ptyPath()) : ConsoleLine::tcp(sim->tcpPort());
        EXPECT_TRUE(line) << (overPty ? "pty " : "tcp ") << "line did not open";
        return line;
    }

    QList<QByteArray> recorded() const
    {
        QFile f(recordPath());
        if (!f.open(QIODevice::ReadOnly)) return {};
        QList<QByteArray> lines = f.readAll().split('\n');
        if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
        return lines;
    }

    std::unique_ptr<SimulatorProcess> sim;

private:
    QTemporaryDir m_dir;
};

// Runs a test once over TCP and once over the pseudo-terminal.
class ConsoleSimLineTest : public ConsoleSimTest, public ::testing::WithParamInterface<bool> {
protected:
    bool overPty() const { return GetParam(); }
};
