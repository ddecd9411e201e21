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
    // BoxOwnerForm points to a member of this test object, so the module is reset before that
    // object goes away.
    modKelmo::resetState();
    OmbrixTest::TearDown();
}

void KelmoTest::startVorn(const QStringList &behaviour)
{
    vorn = std::make_unique<VornSimProcess>();
    QString error;
    ASSERT_TRUE(vorn->start(dir.path(), behaviour, &error)) << error.toStdString();
}

QStringList KelmoTest::calls() const { return vorn ? vorn->calls() : QStringList(); }

QString KelmoTest::errorLog(const QString &name) const
{
    QFile f(QDir(qEnvironmentVariable("OMBRIX_HOME")).filePath(QStringLiteral("log/") + name + QStringLiteral("_log.txt")));
    return f.open(QIODevice::ReadOnly) ? QString::fromLatin1(f.readAll()) : QString();
}
