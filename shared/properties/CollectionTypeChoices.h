#pragma once
#include <QList>
#include <QString>

// The collection types the site properties dialog offers, and switching one off for every site.
namespace CollectionTypeChoices {
struct Choice {
    int id = 0;
    QString label;
};
constexpr int kMaxListed = 1000;
// Each distinct id and label by label, at most kMaxListed; empty with *ok false when the query fails.
QList<Choice> Load(bool *ok = nullptr);
// Deletes the queue rows of every site of the type, then gives those sites type 0. Each statement
// runs even when the other failed (the access layer reports failures). The type's own rows stay.
void DisableForAllSites(int collectionTypeId);
}
