#pragma once
#include <QList>
#include <QString>
#include <QStringList>

struct SiteSetupRecord;

// The raw terminal's vocabulary: the report labels offered for a site and the console commands
// each label (or custom command name) stands for.
namespace TerminalCommandLists {
// Label texts not from the string table.
inline const QString kSpecialCommands = QStringLiteral("Special Commands");

// The string numbers of the labels the pick list offers, in order.
QList<int> OfferedLabels(const SiteSetupRecord &site);
QStringList OfferedLabelTexts(const SiteSetupRecord &site);
// The command text of a built-in label; false when `text` is no built-in label.
bool BuiltInCommand(const QString &text, const SiteSetupRecord &site, QString &command);
// The command line for a pick-list text: a built-in label first, else a custom command name;
// a leading "&&" removed.
QString LookupCommand(const QString &text, const SiteSetupRecord &site);
// The leading number of a software version text ("25B" 25; 0 when it does not begin with one).
int VersionNumber(const QString &version);
}
