#pragma once
#include <QHash>
#include <Qt>
#include <QList>
#include <QString>
#include <QStringList>

// A collection of items under unique keys that compare without regard to letter case (or exactly,
// for `Qt::CaseSensitive`); items keep the order in which they were added.
template <typename T, Qt::CaseSensitivity Case = Qt::CaseInsensitive> class KeyedCollection {
public:
    bool contains(const QString &key) const { return m_items.contains(fold(key)); }
    // False, and nothing added, when the key is present.
    bool add(const T &item)
    {
        const QString k = fold(item.key());
        if (m_items.contains(k))
            return false;
        m_items.insert(k, item);
        m_order.append(k);
        return true;
    }
    bool remove(const QString &key)
    {
        const QString k = fold(key);
        if (!m_items.remove(k))
            return false;
        m_order.removeOne(k);
        return true;
    }
    void clear()
    {
        m_items.clear();
        m_order.clear();
    }
    int size() const { return m_order.size(); }
    bool isEmpty() const { return m_order.isEmpty(); }
    // The items in collection order.
    QList<T> items() const
    {
        QList<T> out;
        out.reserve(m_order.size());
        for (const QString &k : m_order)
            out.append(m_items.value(k));
        return out;
    }
    // The items, in collection order, whose keys `other` does not hold: what a working set loaded
    // from the tables and no longer holds is what its save deletes.
    QList<T> itemsNotIn(const KeyedCollection &other) const
    {
        QList<T> out;
        for (const QString &k : m_order)
            if (!other.m_items.contains(k))
                out.append(m_items.value(k));
        return out;
    }

private:
    static QString fold(const QString &key) { return Case == Qt::CaseInsensitive ? key.toCaseFolded() : key; }
    QHash<QString, T> m_items;
    QStringList m_order;
};

// The parts of a key, each led by its length, so that no choice of names makes two items'
// keys equal (a group "0201Foo" and group "Foo"'s alarm "0201" stay apart).
inline QString joinKeyParts(std::initializer_list<QString> parts)
{
    QString key;
    for (const QString &p : parts)
        key += QString::number(p.size()) + QLatin1Char(':') + p;
    return key;
}

// One item of an alarm group's working set: a group (category and type empty) or one alarm kind
// of a group.
struct clsUserDefinedAlarmGroups {
    QString AlarmCategory;
    QString AlarmType;
    QString AlarmGroup;
    bool isGroup() const { return AlarmCategory.isEmpty(); }
    QString key() const { return joinKeyParts({AlarmCategory, AlarmType, AlarmGroup}); }
    static QString groupKey(const QString &group) { return joinKeyParts({QString(), QString(), group}); }
    // An alarm node's tag is the category (two characters) followed by the type.
    static QString alarmKey(const QString &tag, const QString &group)
    {
        return joinKeyParts({tag.left(2), tag.mid(2), group});
    }
};

// One assignment of an alarm group and an e-mail group to a site ("S") or site group ("G").
// Assignments are told apart by their four values exactly, as the assignment window's tree places
// them: rows that differ only in letter case ("Tanks" and "tanks") are two assignments.
struct clsSiteAlarmEmailAssociation {
    QString SiteOrGroupType;
    qint32 SiteOrGroupID = 0;
    QString AlarmGroup;
    QString EmailGroup;
    QString key() const
    {
        return joinKeyParts({SiteOrGroupType, QString::number(SiteOrGroupID), AlarmGroup, EmailGroup});
    }
};

using AlarmGroupCollection = KeyedCollection<clsUserDefinedAlarmGroups>;
using AssociationCollection = KeyedCollection<clsSiteAlarmEmailAssociation, Qt::CaseSensitive>;
