#include "KelmoFixture.h"
#include "SettingsStore.h"
#include "modKelmo.h"
#include <QDir>
#include <QFile>

void KelmoTest::SetUp()
{
    OmbrixTest::SetUp();
    ASSERT_TRUE(dir.isValid());
    modKelmo::resetState();
    modKelmo::vars().BoxOwnerForm = &owner;
    modKelmo::vars().LocalIPText = QStringLiteral("127.0.0.1");
}

void KelmoTest::TearDown()
{
    vorn.reset();
    modKelmo::resetState();
    OmbrixTest::TearDown();
}

void KelmoTest::startVorn(const QStringList &behaviour)
{
    const QString ini = dir.filePath(QStringLiteral("behaviour.ini"));
    QFile f(ini);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(behaviour.join(QLatin1Char('\n')).toLatin1() + '\n');
    f.close();
    vorn = std::make_unique<SimulatorProcess>(QStringLiteral("vornsim"));
    ASSERT_TRUE(vorn->start({"--record", dir.filePath(QStringLiteral("calls.txt")), "--behaviour", ini}))
        << vorn->errorText().toStdString();
    ASSERT_TRUE(SettingsStore::SaveSetting(SettingsStore::kApp, "Vorn", "HTTPPort", QString::number(vorn->tcpPort())));
}

QStringList KelmoTest::calls() const
{
    QFile f(dir.filePath(QStringLiteral("calls.txt")));
    if (!f.open(QIODevice::ReadOnly)) return {};
    return QString::fromLatin1(f.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

QString KelmoTest::errorLog(const QString &name) const
{
    QFile f(QDir(qEnvironmentVariable("OMBRIX_HOME")).filePath(QStringLiteral("log/") + name + QStringLiteral("_log.txt")));
    return f.open(QIODevice::ReadOnly) ? QString::fromLatin1(f.readAll()) : QString();
}
