#pragma once
#include <QStringList>

struct SiteSetupRecord;

// The station header screen: four lines of at most 20 characters, kept in the site record.
namespace HeaderRules {
constexpr int kLineLength = 20;

QStringList readBatch();
// The site record's lines as the text boxes show them: trailing blanks removed.
QStringList fill(const SiteSetupRecord &site);
// 0-based index of the first line with a character outside the codes 32 to 126; -1 when none.
int firstUnprintable(const QStringList &lines);
// Lines into the site record (SAVE does it before the check).
void store(SiteSetupRecord &site, const QStringList &lines);
// "S5030n" + the line as typed, padded with blanks (or cut) to 20 characters, for lines 1 to 4;
// then the four read-back inquiries.
QStringList saveBatch(const QStringList &lines);
}
