/*
 * Keeps shared elements in a list sorted by key, and matches texts against wildcard patterns for
 * the search. Positions from callers count from 1 and are checked before they become list indexes.
 * Access by position or key and the changes through Add, Remove and the setters record their
 * outcome in m_error, so lastError() must be read before the next such call; the pattern search
 * and the key check leave it alone.
 */
#include "clsSortedCollection.h"
#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcCollection, "ombrix.collection", QtWarningMsg)

namespace {
// Matches one bracket list at pattern[p] ('[' ... ']') against c; p moves past the list.
bool matchList(const QString &pattern, int &p, QChar c, bool &valid)
{
    int i = p + 1;
    bool negate = false;
    if (i < pattern.size() && pattern[i] == QLatin1Char('!')) {
        negate = true;
        ++i;
    }
    bool found = false;
    // A ']' directly after '[' or '[!' is a member of the list, not its end: "[]a]" matches ']' or
    // 'a'.
    bool first = true;
    while (i < pattern.size() && (first || pattern[i] != QLatin1Char(']'))) {
        first = false;
        QChar lo = pattern[i];
        // A '-' just before the closing bracket is no range, so "[a-]" matches 'a' or '-'.
        if (i + 2 < pattern.size() && pattern[i + 1] == QLatin1Char('-') && pattern[i + 2] != QLatin1Char(']')) {
            const QChar hi = pattern[i + 2];
            if (c >= lo && c <= hi)
                found = true;
            i += 3;
        } else {
            if (c == lo)
                found = true;
            ++i;
        }
    }
    // Without a closing bracket the loop runs off the pattern; the caller then rejects the match,
    // even for a negated list.
    valid = i < pattern.size();
    p = i + 1;
    return found != negate;
}

bool like(const QString &t, int ti, const QString &pattern, int pi)
{
    while (pi < pattern.size()) {
        const QChar pc = pattern[pi];
        if (pc == QLatin1Char('*')) {
            while (pi < pattern.size() && pattern[pi] == QLatin1Char('*'))
                ++pi;
            if (pi == pattern.size())
                return true;
            // Tries the shortest run first and backtracks: "abcb" against "a*b" fails at k = 1
            // with text left over and at k = 2 on 'c', then matches at k = 3.
            for (int k = ti; k <= t.size(); ++k) {
                if (like(t, k, pattern, pi))
                    return true;
            }
            return false;
        }
        if (ti >= t.size())
            return false;
        const QChar c = t[ti];
        if (pc == QLatin1Char('?')) {
            ++pi;
        } else if (pc == QLatin1Char('#')) {
            if (!c.isDigit())
                return false;
            ++pi;
        } else if (pc == QLatin1Char('[')) {
            bool valid = true;
            if (!matchList(pattern, pi, c, valid) || !valid)
                return false;
        } else {
            if (c != pc)
                return false;
            ++pi;
        }
        ++ti;
    }
    return ti == t.size();
}
}

bool likeMatch(const QString &text, const QString &pattern) { return like(text, 0, pattern, 0); }

int clsSortedCollection::indexOfKey(const QString &key) const
{
    // The list is sorted case-sensitively but searched without regard to case, so a binary search
    // on its order could miss a key.
    for (int i = 0; i < m_items.size(); ++i) {
        if (m_items[i]->Key.compare(key, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

bool clsSortedCollection::Remove(int position)
{
    if (position < 1 || position > Count()) {
        m_error = InvalidArgument;
        return false;
    }
    m_items.removeAt(position - 1);
    m_error = NoError;
    return true;
}

bool clsSortedCollection::Add(const ObjectRef &item, const QString &key)
{
    if (!item) {
        m_error = ObjectRequired;
        return false;
    }
    if (indexOfKey(key) >= 0) {
        m_error = DuplicateKey;
        return false;
    }
    auto element = std::make_shared<clsKeyedItem>(item, key);
    int i = 0;
    // Upper-case letters sort before lower-case ones by code: with "B" and "a" present, "C" goes
    // between them.
    while (i < m_items.size() && QString::compare(m_items[i]->Key, key, Qt::CaseSensitive) <= 0)
        ++i;
    m_items.insert(i, element);
    m_error = NoError;
    return true;
}

ObjectRef clsSortedCollection::Item(int position) const
{
    if (position < 1 || position > Count()) {
        m_error = InvalidArgument;
        return nullptr;
    }
    m_error = NoError;
    return m_items[position - 1]->Item;
}

bool clsSortedCollection::setItem(int position, const ObjectRef &item)
{
    if (position < 1 || position > Count()) {
        m_error = InvalidArgument;
        return false;
    }
    // Only the item changes, so the sort order holds. A KeyedItemRef handed out earlier shares
    // this element and sees the new item.
    m_items[position - 1]->Item = item;
    m_error = NoError;
    return true;
}

ObjectRef clsSortedCollection::ItemByKey(const QString &key) const
{
    const int i = indexOfKey(key);
    m_error = i < 0 ? InvalidArgument : NoError;
    return i < 0 ? nullptr : m_items[i]->Item;
}

bool clsSortedCollection::setItemByKey(const QString &key, const ObjectRef &item)
{
    const int i = indexOfKey(key);
    if (i < 0) {
        m_error = InvalidArgument;
        return false;
    }
    m_items[i]->Item = item;
    m_error = NoError;
    return true;
}

KeyedItemRef clsSortedCollection::FindInCollection(const QString &pattern) const
{
    for (const KeyedItemRef &e : m_items) {
        const bool byKey = likeMatch(e->Key, pattern);
        // Add refuses a null item but the setters accept one; such an element can still be found
        // by its key.
        const bool byValue = e->Item && likeMatch(e->Item->PrintValue(), pattern);
        if (byKey || byValue)
            return e;
    }
    return nullptr;
}

bool clsSortedCollection::KeyAlreadyInCollection(const QString &key) const { return indexOfKey(key) >= 0; }

void clsSortedCollection::DebugPrintCollection() const
{
    for (const KeyedItemRef &e : m_items)
        qCDebug(lcCollection) << (e->Item ? e->Item->PrintValue() : QString()) << e->Key;
}
