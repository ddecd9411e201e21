/*
 * Runs the launcher's start sequence. Run first brings the database's language into the General
 * values and the stored setting, then decides on the getting-started window, and last starts the
 * site manager. The language has to come first because the window reads General::UseLocalFont
 * while it is being built. A failed language step does not stop the start; the result depends only
 * on whether the site manager was started.
 */
#include "LauncherStart.h"
#include "General.h"
#include "OmbrixADODB.h"
#include "SettingsStore.h"
#include "SoftVer.h"
#include "modModelessMsgBox.h"
#include <QDir>
#include <QFileInfo>
#include <QProcess>

namespace jqxhdr {
bool ShouldShowIntro()
{
    const QString value = SettingsStore::GetSetting(SettingsStore::kApp, QStringLiteral("System"), QStringLiteral("ShowIntro"));
    if (value == QStringLiteral("0"))
        return false;
    if (value != QStringLiteral("1"))
        SettingsStore::SaveSetting(SettingsStore::kApp, QStringLiteral("System"), QStringLiteral("ShowIntro"),
                                   QStringLiteral("1"));
    return true;
}
}

namespace LauncherStart {
void RefreshLanguage()
{
    if (!QFileInfo::exists(OmbrixADODB::GetDSNDatabasePath(OmbrixADODB::kMainDsn)))
        return;
    if (!OmbrixADODB::OpenConnection())
        return;
    SoftVer::GetLanguage();
    General::LoadDefaultCharset();
    const std::optional<qint64> code = General::asInteger(SoftVer::ProductLanguage);
    // A language that is no whole number leaves the setting as it is.
    if (code && *code >= -32768 && *code <= 32767 && qint16(*code) != General::LanguageCode) {
        // The range test makes this narrowing exact: 11 is stored as "11" and turns the local font
        // on, while 40000 changes nothing.
        General::LanguageCode = qint16(*code);
        SettingsStore::SaveSetting(SettingsStore::kApp, QStringLiteral("System"), QStringLiteral("defaultCharset"),
                                   QString::number(General::LanguageCode));
        General::UseLocalFont = General::LanguageCode == 11;
    }
    OmbrixADODB::CloseConnection();
}

bool StartSiteManager(const QString &folder)
{
    return QProcess::startDetached(QDir(folder).filePath(QStringLiteral("ombrix_s")), {}, folder);
}

bool Run(const QString &programFolder, const std::function<void()> &showIntro)
{
    RefreshLanguage();
    // ShouldShowIntro stands first, so a missing or odd ShowIntro is rewritten as "1" even when no
    // showIntro was given.
    if (jqxhdr::ShouldShowIntro() && showIntro)
        showIntro();
    if (StartSiteManager(programFolder))
        return true;
    modModelessMsgBox::ModelessMsgBox(QStringLiteral("The site manager cannot be started: ")
                                          + QDir(programFolder).filePath(QStringLiteral("ombrix_s")),
                                      16);
    return false;
}
}
